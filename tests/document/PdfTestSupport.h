#pragma once
// Helpers of the PDF tests: the checking tools (qpdf, poppler-utils) and small picture files
// made on the spot.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace pdftest {

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// The bytes of a zlib stream inflated; empty when they are no complete zlib stream.
std::string Inflate(const std::string& deflated);
// The content of every stream of the file that is deflated alone (/Filter /FlateDecode), inflated,
// in file order.
std::string FlateStreams(const std::string& pdf);

// Runs a command line made of our own temporary paths; returns its standard output.
std::string Run(const std::string& command, int* exitCode = nullptr);
// qpdf --check; true when qpdf finds no error and no warning (its report in *report).
bool QpdfCheck(const std::string& path, std::string* report = nullptr);
// The text of the file as pdftotext reads it, lines in reading order.
std::string PdfText(const std::string& path);
// The "Page size" line of pdfinfo, e.g. "595 x 842 pts (A4)".
std::string PdfPageSize(const std::string& path);
int PdfPageCount(const std::string& path);

// Picture files: an 8-bit palette BMP and PNG, and RGB pictures saved through gdk-pixbuf.
void WritePaletteBmp(const std::string& path, int width, int height, const std::vector<COLORREF>& palette,
                     const std::vector<uint8_t>& indices);
void WritePalettePng(const std::string& path, int width, int height, const std::vector<COLORREF>& palette,
                     const std::vector<uint8_t>& indices);
// type "png" or "jpeg"; every pixel in the colour; alpha 255 for opaque pictures.
void WriteSolidPicture(const std::string& path, const char* type, int width, int height, COLORREF color,
                       int alpha = 255);

} // namespace pdftest
