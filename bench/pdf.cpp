// Writing a 20-page document of text, lines and a picture as PDF: the page document through
// the own PDF writer against cairo's PDF surface drawing the same content. Both write into
// memory; the picture is read and decoded from its file once per document by both, inside the
// timed loop. The own writer names the standard Helvetica and writes its streams uncompressed;
// cairo embeds and compresses a subset of the font it draws with. So the text pages compare
// different work; the same document without text (lines and a picture only) compares the same.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/RatioReporter.h"
#include "document/PageDocument.h"
#include "document/PdfWriter.h"

namespace {

// Builds the same pages twice, as a PageDocument rendered by PdfWriter and as direct cairo calls,
// and times both with and without text. The two sides share the page counts, LineText, LineTop and
// one generated picture, so a change to these reaches both; the remaining positions are written
// out in each and must be kept equal by hand. The cases register themselves before main starts.
// After the run main makes each PDF once more to compare the sizes and then deletes the picture.
constexpr int kPages = 20;
constexpr int kLinesPerPage = 40;
constexpr int kRulesPerPage = 10;

// The picture is made on the first call and kept on disk; later calls return only its path. main
// deletes the folder, so no PDF can be made after that.
std::string PictureFile()
{
    static const std::string path = [] {
        char folder[] = "/tmp/vek-bench-pdf-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        const std::string file = std::string(folder) + "/logo.png";
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 96, 96);
        guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        // A row may be padded beyond its 96 * 3 = 288 bytes, so rows are addressed by the stride.
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                guchar* p = pixels + y * stride + x * 3;
                // A colour gradient in which no value passes 190 (95 * 2 or 95 + 95), so nothing
                // wraps round within a byte.
                p[0] = guchar(x * 2), p[1] = guchar(y * 2), p[2] = guchar((x + y) & 0xFF);
            }
        gdk_pixbuf_save(pixbuf, file.c_str(), "png", nullptr, nullptr);
        g_object_unref(pixbuf);
        return file;
    }();
    return path;
}

std::string LineText(int page, int line)
{
    return "Seite " + std::to_string(page + 1) + ", Zeile " + std::to_string(line + 1) +
           ": Sonnenbank 3, 12 Minuten, Gebuehr 4,50 EUR";
}

// Tenths of a millimetre on A4.
int LineTop(int line) { return 300 + line * 60; }

void FillDocument(PageDocument& document, bool withText)
{
    // The image is added once and all pages refer to it by this number.
    const int image = document.AddImage(PictureFile().c_str())->number;
    for (int page = 0; page < kPages; ++page) {
        // Breaks stand only between pages: 20 pages need 19, and one before the first would start
        // the document with an empty page.
        if (page > 0)
            document.NewItem()->type = PAGE_ITEM_PAGE_BREAK;
        for (int line = 0; withText && line < kLinesPerPage; ++line)
            document.AddText(LineText(page, line).c_str(), RECT {200, LineTop(line), 1600, LineTop(line) + 50}, line == 0);
        for (int rule = 0; rule < kRulesPerPage; ++rule) {
            PageItem* item = document.NewItem();
            item->type = PAGE_ITEM_LINE;
            item->rect = RECT {200, LineTop(rule * 4) - 5, 1900, LineTop(rule * 4) - 5};
        }
        PageItem* picture = document.NewItem();
        picture->type = PAGE_ITEM_IMAGE;
        picture->imageNumber = image;
        picture->rect = RECT {1650, 300, 1900, 550};
    }
}

// Document and writer are new on each call, so nothing read or rendered for one PDF is reused for
// the next.
size_t OwnPdf(bool withText)
{
    PageDocument document;
    FillDocument(document, withText);
    PdfWriter writer;
    // A failed rendering ends the program, so that it cannot enter the results as a fast run.
    if (!document.RenderPdf(writer, 0, 1))
        std::abort();
    return writer.GetOutput().size();
}

// cairo hands over the PDF in pieces; each is appended to the string that CairoPdf passed as the
// closure.
cairo_status_t AppendTo(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

size_t CairoPdf(bool withText)
{
    // 254 tenths of a millimetre are one inch or 72 points, so the left margin of 200 becomes
    // about 56.7. The surface of 595 by 842 points is A4.
    constexpr double kPoints = 72.0 / 254.0;  // tenths of a millimetre to points
    std::string out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendTo, &out, 595, 842);
    cairo_t* cr = cairo_create(surface);
    cairo_surface_t* picture = cairo_image_surface_create_from_png(PictureFile().c_str());
    // Brings the picture to 250 tenths, about 70.9 points: at 96 pixels the factor is about 0.74.
    // One factor does for both directions because the picture is square.
    const double pictureScale = 250 * kPoints / cairo_image_surface_get_width(picture);
    for (int page = 0; page < kPages; ++page) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (int line = 0; withText && line < kLinesPerPage; ++line) {
            cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                                   line == 0 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 10);
            cairo_move_to(cr, 200 * kPoints, LineTop(line) * kPoints + 10);
            cairo_show_text(cr, LineText(page, line).c_str());
        }
        cairo_set_line_width(cr, 1);
        for (int rule = 0; rule < kRulesPerPage; ++rule) {
            cairo_move_to(cr, 200 * kPoints, (LineTop(rule * 4) - 5) * kPoints);
            cairo_line_to(cr, 1900 * kPoints, (LineTop(rule * 4) - 5) * kPoints);
        }
        // The loop only collects the ten lines in one path; this draws them together.
        cairo_stroke(cr);
        // Confines the shift and the scale to the picture. cairo_show_page does not reset them, so
        // without the restore the next page would be drawn shifted and shrunk.
        cairo_save(cr);
        // Shifting before scaling keeps the offset in points; the other way round it would be
        // scaled too.
        cairo_translate(cr, 1650 * kPoints, 300 * kPoints);
        cairo_scale(cr, pictureScale, pictureScale);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_surface_destroy(picture);
    cairo_destroy(cr);
    // Finishing writes the rest of the PDF through AppendTo, so it must happen while the string
    // exists and before its size is read.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out.size();
}

void Ours(benchmark::State& state, bool withText)
{
    // Lives outside the loop so that the size of the last PDF can be reported beside the time.
    size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = OwnPdf(withText));
    state.counters["file_bytes"] = double(bytes);
}

void Peer(benchmark::State& state, bool withText)
{
    size_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = CairoPdf(withText));
    state.counters["file_bytes"] = double(bytes);
}

const char* CaseName(bool withText)
{
    return withText ? "pdf 20 pages of text, lines and a picture" : "pdf 20 pages of lines and a picture (no text)";
}

// The variable exists for its initializer, which runs before main and so has the cases registered
// when RunWithRatios starts. The two names of a pair differ only in their suffix.
const int registered = [] {
    for (const bool withText : { true, false }) {
        const std::string name = CaseName(withText);
        benchmark::RegisterBenchmark((name + " [ours]").c_str(), Ours, withText)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + " [peer]").c_str(), Peer, withText)->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

} // namespace

int main(int argc, char** argv)
{
    const int result = RunWithRatios(argc, argv);
    std::printf("\nfile sizes (peer size / our size):\n");
    for (const bool withText : { true, false }) {
        // Made anew and not taken from the runs, so the table is complete even if a filter left
        // cases out.
        const size_t ours = OwnPdf(withText);
        const size_t peer = CairoPdf(withText);
        std::printf("  %-46s ours %zu bytes, peer %zu bytes, ratio %.2f\n", CaseName(withText), ours, peer,
                    double(peer) / double(ours));
    }
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(PictureFile()).parent_path(), ignored);
    return result;
}
