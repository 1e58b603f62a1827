/*
 * Annotates dialog controls with the accessible names their template items carry, through the COM
 * accessibility property service, and clears those annotations again. NameControls runs during
 * WM_INITDIALOG and records each control it annotated under its dialog. ForgetNames, run on
 * WM_DESTROY while the child windows still exist, clears exactly the recorded ones. Both share one
 * service, created on first need.
 */
#include "platform/win32/accessible_names.h"

#include <windows.h>

#include <initguid.h>
#include <oleacc.h>

#include <map>
#include <string>
#include <vector>

namespace win32 {
namespace {

std::map<HWND, std::vector<HWND>>& Named()
{
    static std::map<HWND, std::vector<HWND>> named;
    return named;
}

std::wstring Wide(std::string_view text)
{
    // The length is passed explicitly, so no terminator is counted: "XP" gives 2.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

IAccPropServices* Services()
{
    // The service lives in the process's apartment; without one, or without
    // the service, controls keep the names the system derives.
    static IAccPropServices* services = [] {
        IAccPropServices* made = nullptr;
        const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // RPC_E_CHANGED_MODE means the thread already runs COM in the other threading model, so
        // creating the service can still succeed.
        if (FAILED(com) && com != RPC_E_CHANGED_MODE)
            return made;
        if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                      reinterpret_cast<void**>(&made))))
            made = nullptr;
        return made;
    }();
    return services;
}

}  // namespace

void NameControls(HWND dialog, const DialogTemplate& tmpl)
{
    bool any = false;
    for (const DialogItem& item : tmpl.items)
        any = any || !item.accessibleName.empty();
    // A dialog without a named item does not start COM.
    IAccPropServices* services = any ? Services() : nullptr;
    if (!services)
        return;
    // The controls are the dialog's children in template order; statics
    // share one id, so they are found by their place.
    HWND control = ::GetWindow(dialog, GW_CHILD);
    for (const DialogItem& item : tmpl.items) {
        if (!control)
            break;
        if (!item.accessibleName.empty()) {
            const std::wstring name = Wide(item.accessibleName);
            if (SUCCEEDED(services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                   PROPID_ACC_NAME, name.c_str())))
                Named()[dialog].push_back(control);
        }
        // Steps past unnamed items too, or later names would land on the wrong controls.
        control = ::GetWindow(control, GW_HWNDNEXT);
    }
}

void ForgetNames(HWND dialog)
{
    const auto found = Named().find(dialog);
    if (found == Named().end())
        return;
    MSAAPROPID name = PROPID_ACC_NAME;
    // An entry exists only after a successful SetHwndPropStr, so Services() is not null here.
    for (HWND control : found->second)
        Services()->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
    Named().erase(found);
}

}  // namespace win32
