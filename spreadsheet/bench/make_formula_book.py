#!/usr/bin/python3
"""Writes the workbook of the load-recalculate-save benchmark with openpyxl:
5,000 rows of 20 numbers (100,000) and 4 formulas a row (20,000): sums over
ranges and products, without cached values, as openpyxl writes them.

    make_formula_book.py OUT.xlsx
"""
import sys

import openpyxl

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Parts"
for r in range(1, 5001):
    ws.append([((r * 37 + c * 11) % 1000) / 8 for c in range(1, 21)] +
              [f"=SUM(A{r}:T{r})", f"=A{r}*B{r}", f"=SUM(C{r}:J{r})*K{r}", f"=U{r}-V{r}*2"])
wb.save(sys.argv[1])
