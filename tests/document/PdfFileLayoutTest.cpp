// The file of the own writer: its fixed object layout, the cross-reference table, the image
// objects, and what qpdf and poppler make of it.
#include <gtest/gtest.h>

#include <regex>

#include "tests/document/PdfTestSupport.h"
#include "tests/platform/TempDir.h"
#include "document/PdfWriter.h"
#include "tests/platform/FakeUiServices.h"

namespace {


// Every cross-reference entry is 20 bytes and points at "N 0 obj" of its object; startxref
// points at the table. Returns the number of entries.
int CheckCrossReferences(const std::string& pdf)
{
    // The search pattern includes the "0 " of the first object number, so the word startxref near
    // the end, which is followed by the offset, does not match. The last hit is the table.
    const size_t xref = pdf.rfind("xref\r\n0 ");
    EXPECT_NE(xref, std::string::npos);
    // The pattern is 8 bytes long, so this is where the number of entries begins; stoi stops at
    // the line end behind it.
    const size_t countAt = xref + 8;
    const int entries = std::stoi(pdf.substr(countAt));
    size_t at = pdf.find("\r\n", countAt) + 2;
    // Entry 0 belongs to no object: it heads the list of free entries and has the generation
    // 65535.
    EXPECT_EQ(pdf.compare(at, 20, "0000000000 65535 f\r\n"), 0);
    for (int object = 1; object < entries; ++object) {
        // The fixed width is what lets a reader jump to an entry: 10 digits of offset, a space, 5
        // digits of generation, a space, the letter and CR LF make 20 bytes.
        at += 20;
        const std::string entry = pdf.substr(at, 20);
        EXPECT_TRUE(std::regex_match(entry, std::regex("[0-9]{10} 00000 n\r\n"))) << entry;
        const size_t offset = std::stoul(entry.substr(0, 10));
        // The 6 is the length of " 0 obj". Comparing the number as well catches offsets that point
        // at the wrong object.
        EXPECT_EQ(pdf.substr(offset, std::to_string(object).size() + 6), std::to_string(object) + " 0 obj")
            << "object " << object;
    }
    // After the loop the position is still at the last entry, so the trailer must follow 20 bytes
    // on, with no gap.
    EXPECT_EQ(pdf.compare(at + 20, 7, "trailer"), 0);
    const std::string tail = FormatString("startxref\r\n%zu\r\n%%%%EOF\r\n", xref).str();
    EXPECT_EQ(pdf.substr(pdf.size() - tail.size()), tail);
    return entries;
}

// Gives each test a writer with an upright A4 document already begun and a folder of its own for
// the files.
class PdfFileLayout : public ::testing::Test {
protected:
    void SetUp() override { writer.BeginDocument(595, 842); }
    // The order is fixed: FinishPage closes the current page, WritePdf builds the file in memory,
    // and only then can SaveToFile write it.
    std::string Save()
    {
        writer.FinishPage();
        EXPECT_TRUE(writer.WritePdf());
        const std::string path = folder / "out.pdf";
        EXPECT_TRUE(writer.SaveToFile(path.c_str()));
        return path;
    }
    platform::TempDir folder;
    PdfWriter writer;
};

TEST_F(PdfFileLayout, OnePageWithoutImages)
{
    // Without ASCII85 the stream is plain deflate, so its bytes can be cut out of the file and
    // inflated directly. The tests that leave this setting alone get both filters.
    writer.SetAscii85(0);
    writer.SelectFont(1, 14);
    writer.DrawText("Guten Tag", 100, 700, 500, 0, -1);
    const std::string path = Save();
    const std::string pdf = pdftest::ReadFile(path);

    EXPECT_EQ(pdf.substr(0, 10), "%PDF-1.4\r\n");
    // Objects have fixed places: the page tree is 3, then each page takes two numbers, itself and
    // its content, then come the resources and the two fonts. With one page these are 4 and 5, 6,
    // and 7 and 8.
    EXPECT_NE(pdf.find("3 0 obj\r\n<< /Type /Pages\r\n/Kids [4 0 R\r\n]\r\n/Count 1\r\n"), std::string::npos);
    EXPECT_NE(pdf.find("/MediaBox [0 0 595 842]\r\n/Contents 5 0 R\r\n/Resources 6 0 R\r\n"), std::string::npos);
    EXPECT_NE(pdf.find("7 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F0\r\n/BaseFont /Helvetica\r\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("8 0 obj\r\n<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F1\r\n/BaseFont /Helvetica-Bold"),
              std::string::npos);
    EXPECT_EQ(writer.GetOutput(), pdf);
    // The content stream is deflated; its length counts the deflated bytes.
    const std::string content = "BT\r\n/F1 14 Tf\r\n100 700 Td\r\n(Guten Tag) Tj\r\nET\r\n";
    const size_t dictionary = pdf.find("5 0 obj\r\n<< /Length ");
    ASSERT_NE(dictionary, std::string::npos);
    // The text searched for is 20 bytes long, so the digits of the length start right behind it.
    const size_t length = std::stoul(pdf.substr(dictionary + 20));
    const std::string head = FormatString("5 0 obj\r\n<< /Length %zu\r\n/Filter /FlateDecode >>\r\nstream\r\n", length).str();
    ASSERT_EQ(pdf.compare(dictionary, head.size(), head), 0);
    // The end marker must lie exactly where the stated length ends, which proves the length
    // against the file itself.
    EXPECT_EQ(pdf.compare(dictionary + head.size() + length, 21, "\r\nendstream\r\nendobj\r\n"), 0);
    EXPECT_EQ(pdftest::Inflate(pdf.substr(dictionary + head.size(), length)), content);
    // The same stream read by qpdf, so that the result does not rest on the test's own offsets
    // alone.
    EXPECT_EQ(pdftest::Run("qpdf --show-object=5 --filtered-stream-data '" + path + "'"), content);
    // Eight objects and the free entry 0.
    EXPECT_EQ(CheckCrossReferences(pdf), 9);
    EXPECT_NE(pdf.find("trailer\r\n<< /Size 9\r\n/Root 1 0 R\r\n>>\r\n"), std::string::npos);

    std::string report;
    EXPECT_TRUE(pdftest::QpdfCheck(path, &report)) << report;
    EXPECT_EQ(pdftest::PdfText(path), "Guten Tag\n\f");
    EXPECT_EQ(pdftest::PdfPageSize(path), "595 x 842 pts (A4)");
}

TEST_F(PdfFileLayout, NoPages)
{
    // No page is drawn or finished here. The resources then move up to object 4 and the fonts to 5
    // and 6, which gives 7 entries.
    EXPECT_TRUE(writer.WritePdf());
    const std::string& pdf = writer.GetOutput();
    EXPECT_NE(pdf.find("/Kids []\r\n/Count 0\r\n"), std::string::npos);
    EXPECT_NE(pdf.find("4 0 obj\r\n<< /ProcSet [/PDF /Text /ImageB]\r\n/Font <<\r\n/F0 5 0 R\r\n/F1 6 0 R\r\n>>\r\n"
                       ">>\r\nendobj\r\n"),
              std::string::npos);
    EXPECT_EQ(CheckCrossReferences(pdf), 7);
}

TEST_F(PdfFileLayout, AsciiPagesInOrderInLandscape)
{
    // Starts over after the call in SetUp, this time with the sides swapped.
    writer.BeginDocument(842, 595);
    for (const char* text : {"Erste Seite", "Zweite Seite", "Dritte Seite"}) {
        writer.DrawText(text, 50, 500, 800, 0, -1);
        // The third text is followed by a break as well. Nothing is drawn after it, and the
        // FinishPage in Save must not add an empty fourth page.
        writer.BreakPage();
    }
    const std::string path = Save();
    const std::string pdf = pdftest::ReadFile(path);
    EXPECT_NE(pdf.find("<< /Length "), std::string::npos);
    // Filters are listed in the order of decoding: ASCII85 is taken off first, then the deflate.
    EXPECT_NE(pdf.find("\r\n/Filter [/ASCII85Decode /FlateDecode] >>\r\nstream\r\n"), std::string::npos);
    // Three pages take objects 4 to 9, so the resources are 10 and the fonts 11 and 12; with entry
    // 0 that makes 13.
    EXPECT_EQ(CheckCrossReferences(pdf), 13);
    std::string report;
    EXPECT_TRUE(pdftest::QpdfCheck(path, &report)) << report;
    EXPECT_EQ(pdftest::PdfText(path), "Erste Seite\n\fZweite Seite\n\fDritte Seite\n\f");
    EXPECT_EQ(pdftest::PdfPageSize(path), "842 x 595 pts (A4)");
}

TEST_F(PdfFileLayout, ImagesAndAPaletteColourSpace)
{
    const std::string rgb = folder / "logo.png";
    const std::string palette = folder / "palette.bmp";
    pdftest::WriteSolidPicture(rgb, "png", 3, 2, RGB(10, 20, 30));
    pdftest::WritePaletteBmp(palette, 2, 2, {RGB(255, 0, 0), RGB(0, 0, 255)}, {0, 1, 1, 0});
    // Images are numbered from 1 in the order of adding, and DrawImage refers to them by that
    // number.
    EXPECT_EQ(writer.AddImageFile(rgb.c_str()), 1);
    EXPECT_EQ(writer.AddImageFile(palette.c_str()), 2);
    writer.DrawImage(1, 10, 10, 100, 50);
    writer.DrawImage(2, 10, 100, 40, 40);
    // PDF counts upwards from the bottom of the page while DrawImage takes the distance from the
    // top: 842 - 10 - 50 = 782.
    EXPECT_NE(writer.GetPageText().str().find("q\r\n100 0 0 50 10 782 cm\r\n/Im1 Do\r\nQ\r\n"), std::string::npos);
    const std::string path = Save();
    const std::string pdf = pdftest::ReadFile(path);

    // R = 6: images 9 and 10, the colour space of the second 11
    EXPECT_NE(pdf.find("/XObject <<\r\n/Im1 9 0 R\r\n/Im2 10 0 R\r\n>>\r\n/ColorSpace <<\r\n/Cs11 11 0 R\r\n>>\r\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("9 0 obj\r\n<< /Type /XObject\r\n/Subtype /Image\r\n/Name /Im1\r\n/Width 3\r\n/Height 2\r\n"
                       "/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Filter [/ASCII85Decode /FlateDecode]\r\n"),
              std::string::npos);
    EXPECT_NE(pdf.find("/Name /Im2\r\n/Width 2\r\n/Height 2\r\n/ColorSpace 11 0 R\r\n"), std::string::npos);
    // The index range is stated as 255, so the two colours of the palette are followed by black
    // entries.
    EXPECT_NE(pdf.find("11 0 obj\r\n[ /Indexed /DeviceRGB 255 <FF0000 0000FF 000000 "), std::string::npos);
    EXPECT_EQ(CheckCrossReferences(pdf), 12);
    std::string report;
    EXPECT_TRUE(pdftest::QpdfCheck(path, &report)) << report;

    // Six pixels of the bytes 0a 14 1e, that is 10, 20, 30, with nothing between the rows. The
    // line feed in the tr argument is already a real one when the shell gets it.
    EXPECT_EQ(pdftest::Run("qpdf --show-object=9 --filtered-stream-data '" + path + "' | od -An -tx1 | tr -d ' \n'"),
              "0a141e0a141e0a141e0a141e0a141e0a141e");
    // The palette indexes in reading order, top row first, although a BMP stores its rows from the
    // bottom.
    EXPECT_EQ(pdftest::Run("qpdf --show-object=10 --filtered-stream-data '" + path + "' | od -An -tx1 | tr -d ' \n'"),
              "00010100");
}

// The kind of picture is read from the file's content, whatever its name says.
TEST_F(PdfFileLayout, PicturesAreRecognisedByContent)
{
    struct Case {
        const char* name;
        const char* type;  // how the file is really written; "palette" a palette PNG
        const char* filter;
        const char* colorSpace;
    };
    const Case cases[] = {
        {"photo.JPG", "jpeg", "/DCTDecode", "/DeviceRGB"},
        {"photo.png", "jpeg", "/DCTDecode", "/DeviceRGB"},
        {"jpegs", "png", "[/ASCII85Decode /FlateDecode]", "/DeviceRGB"},
        {"picture.jpg", "png", "[/ASCII85Decode /FlateDecode]", "/DeviceRGB"},
        {"icons.jpeg", "palette", "[/ASCII85Decode /FlateDecode]", "%d 0 R"},
    };
    // DrawImage needs the image's number, which here follows from the order of adding, starting at
    // 1.
    int index = 0;
    for (const Case& c : cases) {
        const std::string path = folder / c.name;
        if (std::string(c.type) == "palette")
            pdftest::WritePalettePng(path, 2, 1, {RGB(1, 2, 3), RGB(4, 5, 6)}, {1, 0});
        else
            pdftest::WriteSolidPicture(path, c.type, 4, 4, RGB(200, 100, 50));
        writer.AddImageFile(path.c_str());
        writer.DrawImage(++index, 0, 0, 10, 10);
    }
    const std::string path = Save();
    const std::string pdf = pdftest::ReadFile(path);
    const int resources = 6;
    const int k = int(std::size(cases));
    for (int j = 0; j < k; ++j) {
        // Behind the resources come two fonts and then the k images, so the colour space is object
        // 6 + 3 + 5 = 14. Formats without a %d ignore the number.
        const std::string colorSpace = FormatString(cases[j].colorSpace, resources + 3 + k).str();
        // Only the last picture, the palette one, is 2 by 1; the others are 4 by 4.
        EXPECT_NE(pdf.find(FormatString("/Name /Im%d\r\n", j + 1).str() + (j == 4 ? "/Width 2\r\n/Height 1" : "/Width 4\r\n/Height 4") +
                           "\r\n/ColorSpace " + colorSpace + "\r\n/BitsPerComponent 8\r\n/Filter " + cases[j].filter),
                  std::string::npos)
            << cases[j].name;
    }
    EXPECT_NE(pdf.find(pdftest::ReadFile(folder / "photo.JPG")), std::string::npos);  // the file's own bytes
    std::string report;
    EXPECT_TRUE(pdftest::QpdfCheck(path, &report)) << report;
}

TEST_F(PdfFileLayout, TransparentPixelsShowTheWhitePage)
{
    const std::string picture = folder / "clear.png";
    // The pixel is black but fully transparent, so without blending onto white the stream would
    // hold 000000.
    pdftest::WriteSolidPicture(picture, "png", 1, 1, RGB(0, 0, 0), 0);
    writer.AddImageFile(picture.c_str());
    writer.DrawImage(1, 0, 0, 10, 10);
    const std::string path = Save();
    EXPECT_EQ(pdftest::Run("qpdf --show-object=9 --filtered-stream-data '" + path + "' | od -An -tx1 | tr -d ' \n'"),
              "ffffff");
}

TEST_F(PdfFileLayout, AnUnreadablePictureFailsTheFile)
{
    // Catches the message box, so that the test can read its text and does not wait for a user.
    platform::ScopedFakeUi ui;
    const std::string broken = folder / "broken.png";
    // The PNG signature is right and only what follows is not a picture, so this fails while
    // decoding, unlike the missing file.
    pdftest::WriteFile(broken, "\x89PNG\r\n\x1A\nnot really");
    writer.AddImageFile((folder / "missing.jpg").c_str());
    writer.DrawImage(1, 0, 0, 10, 10);
    writer.FinishPage();
    EXPECT_FALSE(writer.WritePdf());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].style, MB_OK);
    EXPECT_EQ(ui.boxes[0].text, CString(("Die Grafikdatei:\n" + (folder / "missing.jpg") + "\nkonnte nicht geladen werden").c_str()));
    EXPECT_FALSE(writer.SaveToFile((folder / "out.pdf").c_str()));  // an incomplete file is never saved

    // Beginning again clears the failed image, so the second failure comes from the broken picture
    // alone. It fails the file even though no page draws it.
    writer.BeginDocument(595, 842);
    writer.AddImageFile(broken.c_str());
    EXPECT_FALSE(writer.WritePdf());
}

} // namespace
