#pragma once
// How a workbook's numbers, booleans and error values read as cell texts.
#include <QString>
#include <cstdint>

// The value of an RK number (a 30-bit integer or the top of a double, maybe
// divided by 100).
double XlsRkValue(uint32_t rk);

// A number as Excel's General format shows it in a cell of standard width:
// at most 11 characters besides the sign, fixed notation while it keeps at
// least as many significant digits as the scientific form (3, 2.5, 0.125,
// 0.333333333, 1.23457E+11, 1E-10).
QString XlsGeneralText(double v);

// TRUE or FALSE.
QString XlsBoolText(bool v);

// The text of a BIFF error code (#DIV/0!, #N/A, ...).
QString XlsErrorText(uint8_t code);
