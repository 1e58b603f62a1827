# The browser WebKitWebDriver drives for the page tests: one GTK window
# holding one WebKitGTK web view, as small as the test asks (the stock
# MiniBrowser keeps its window at least 447 pixels wide). The script in
# FILE, read again before each navigation, runs in every document before
# the document's own scripts.
# Usage: WebKitWebDriver starts it: webkit_browser.py --automation [--preload=FILE]
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gtk, WebKit2  # noqa: E402

preload = next((arg.split("=", 1)[1] for arg in sys.argv if arg.startswith("--preload=")), None)
manager = WebKit2.UserContentManager()


def load_preload():
    manager.remove_all_scripts()
    if preload and os.path.exists(preload):
        with open(preload, encoding="utf-8") as source:
            manager.add_script(WebKit2.UserScript.new(
                source.read(), WebKit2.UserContentInjectedFrames.TOP_FRAME,
                WebKit2.UserScriptInjectionTime.START, None, None))


def on_policy(view, decision, kind):
    if kind == WebKit2.PolicyDecisionType.NAVIGATION_ACTION:
        load_preload()
    return False


# Nothing is kept between runs, so tests running side by side share nothing.
context = WebKit2.WebContext.new_ephemeral()
context.set_automation_allowed("--automation" in sys.argv)


def create_view(session):
    view = WebKit2.WebView(web_context=context, user_content_manager=manager, is_controlled_by_automation=True)
    view.connect("decide-policy", on_policy)
    # The browser's own context menu would take the pointer from the page.
    view.connect("context-menu", lambda *_: True)
    window = Gtk.Window()
    window.set_default_size(1024, 768)
    window.add(view)
    window.connect("destroy", lambda *_: Gtk.main_quit())
    window.show_all()
    # With no window manager a window has the keyboard only once presented.
    window.present()
    return view


def on_automation(context, session):
    info = WebKit2.ApplicationInfo()
    info.set_name("zenkel-webkit")
    info.set_version(1, 0, 0)
    session.set_application_info(info)
    session.connect("create-web-view", create_view)


context.connect("automation-started", on_automation)
load_preload()
Gtk.main()
