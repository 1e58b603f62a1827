// What assistive technology reads of the list view: a table of its column
// headings and cells, each cell named by its text.
#pragma once

class QAccessibleInterface;

namespace qtbackend {

class ListView;

QAccessibleInterface* MakeListViewAccessible(ListView* view);

}  // namespace qtbackend
