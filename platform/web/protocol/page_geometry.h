// What the page takes from the templates at build time, written by the
// protocol tool beside zenkel-protocol.js: the style sheet's data (each
// control's template rectangle in dialog units, which one rule of
// zenkel.css turns into pixels) and the main window as it first opens, in
// the program's own elements, which index.html holds and the program adopts.
#pragma once

#include <string>

namespace pagegeometry {

// Custom properties for every template: --zk-dcx and --zk-dcy on each
// window, and on each control --zk-dx, --zk-dy, --zk-dw, --zk-dh (dialog
// units) and --zk-grow (its share of a row on a narrow screen); a picture
// has its drawn size instead (--zk-w, --zk-h). Then what the first window's
// grid and font measure need, which the program sets through the CSSOM.
// `pageFolder` holds the files the page's resources name instead of
// carrying their bytes (the logo), which give the pictures' sizes.
std::string GeometryCss(const std::string& pageFolder);

// The markup of the page's main window as the program opens it: the main
// template's controls with the texts the main window gives them first, and
// the first grid (the first skill at 0 XP) as far as the page's windowed grid
// writes it. Before it, the boxes the page's first script measures the
// dialog font in.
std::string FirstWindowHtml(const std::string& pageFolder);

}  // namespace pagegeometry
