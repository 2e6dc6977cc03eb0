#pragma once
// How the framework's markup lists order two rows by a clicked column: the two cell texts read by
// the column's comparison kind. The kinds (numbers a list stores per column):
//
//    0 text: accents spelt out, then ignoring case by the ANSI code page
//    1 whole number ascending ("," and "." dropped first, so "1.200" and "1,200" are 1200)
//    2 date ascending (the user's date format)          6 date descending
//    3 time of day ascending                           11 time of day descending
//    4 day of the year (birthday order: month, then day; the year does not count)
//    5 whole number descending
//    7 trailing number ascending ("Raum 12" -> 12)      8 trailing number descending; equal numbers
//      fall back to the byte order of the texts, ascending in both
//    9 date and time ("dd.mm.yyyy hh:mm") ascending, an empty text after the others
//   10 date and time descending, an empty text before the others
//
// A text a kind cannot read counts as the smallest value (number 0, no date, no time); a date and
// time without its time part equals every other non-empty text. Any other kind finds all rows
// equal. Where a kind's values are equal and ties are stable, the rows keep the order of their
// indexes (the higher index first for the descending kinds 5, 6 and 11); the text, trailing-number
// and date-and-time kinds leave ties at 0. These readings are the lists' own and differ from those
// of the row store's sort (ColumnSort.h) on purpose.
#include "platform/CString.h"

// -1 when a goes first, 1 when b does, 0 when they are equal; indexA and indexB are the rows'
// indexes for a stable tie.
int CompareListCells(int kind, const CString& a, const CString& b, int indexA, int indexB, bool stableTies);
