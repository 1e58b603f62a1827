#!/usr/bin/python3
"""Prints each object that takes the focus, as AT-SPI tells it to every
reader on the bus: one JSON line a move, with the time of day it arrived,
the object's role and name and, for a table cell, its row and column as
the table reports them. Run beside a reader by orca_support.FocusEvents.
Usage: atspi_focus.py
"""

import datetime
import json
import sys

import pyatspi


def seconds_of_day():
    moment = datetime.datetime.now()
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


def on_focused(event):
    if not event.detail1:
        return
    source = event.source
    record = {"time": seconds_of_day(), "role": source.getRoleName(), "name": source.name}
    try:
        if record["role"] == "table cell":
            table = source.parent.queryTable()
            index = source.getIndexInParent()
            record["row"] = table.getRowAtIndex(index)
            record["column"] = table.getColumnAtIndex(index)
    except (NotImplementedError, AttributeError, Exception) as error:  # a cell gone mid-read
        record["error"] = str(error)
    print(json.dumps(record), flush=True)


def main():
    pyatspi.Registry.registerEventListener(on_focused, "object:state-changed:focused")
    print(json.dumps({"listening": True}), flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
