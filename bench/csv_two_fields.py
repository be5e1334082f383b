# The first two fields of every row after the header of a CSV, "a b" a line:
# what tablesift writes for such a table, with Python's csv module.
import csv
import sys

with open(sys.argv[1], newline="") as table, open(sys.argv[2], "w") as out:
    rows = csv.reader(table)
    next(rows)
    write = out.write
    for row in rows:
        write(row[0] + " " + row[1] + "\n")
