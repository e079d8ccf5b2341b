"""What the real readers find in our exports, printed as JSON for the C++ tests.

  read_exports.py xlsx FILE             every sheet of a workbook (openpyxl)
  read_exports.py csv FILE              the records of a CSV file (csv module)
  read_exports.py validate SCHEMA FILE  a JSON document against a schema (jsonschema)
"""
import csv
import datetime
import json
import sys


def cell_entry(cell):
    value = cell.value
    kind = cell.data_type
    if isinstance(value, datetime.timedelta):
        # openpyxl turns a number in a time format into a duration
        value = value.total_seconds()
        kind = "time"
    elif isinstance(value, (datetime.datetime, datetime.time)):
        value = str(value)
        kind = "date"
    return {"row": cell.row - 1, "column": cell.column - 1, "type": kind, "value": value,
            "format": cell.number_format, "align": cell.alignment.horizontal}


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        cells = [cell_entry(c) for row in sheet.iter_rows() for c in row if c.value is not None]
        widths = {k: v.width for k, v in sheet.column_dimensions.items()}
        setup = sheet.page_setup
        printing = {"orientation": setup.orientation, "paperSize": setup.paperSize,
                    "fitToPage": sheet.sheet_properties.pageSetUpPr is not None
                    and bool(sheet.sheet_properties.pageSetUpPr.fitToPage),
                    # absent means the file format's default of one page
                    "fitToWidth": 1 if setup.fitToWidth is None else setup.fitToWidth,
                    "fitToHeight": 1 if setup.fitToHeight is None else setup.fitToHeight,
                    "titleRows": sheet.print_title_rows}
        sheets.append({"name": sheet.title, "freeze": sheet.freeze_panes, "autofilter": sheet.auto_filter.ref,
                       "cells": cells, "widths": widths, "printing": printing})
    properties = {"title": book.properties.title, "creator": book.properties.creator}
    return {"sheets": sheets, "properties": properties}


def read_csv(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        return {"records": list(csv.reader(f, strict=True))}


def validate(schema_path, path):
    import jsonschema
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    validator = jsonschema.Draft202012Validator(schema)
    validator.check_schema(schema)
    errors = [{"path": [str(p) for p in e.absolute_path], "message": e.message}
              for e in validator.iter_errors(document)]
    return {"errors": errors}


def main():
    command = sys.argv[1]
    if command == "xlsx":
        result = read_xlsx(sys.argv[2])
    elif command == "csv":
        result = read_csv(sys.argv[2])
    else:
        result = validate(sys.argv[2], sys.argv[3])
    json.dump(result, sys.stdout, ensure_ascii=False)


main()
