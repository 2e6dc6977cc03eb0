/*
 * Checks the two text helpers against tables of cases: BodyText cuts the body out of a page,
 * UrlEncode escapes a text for a URL. The encoder is judged twice, against the expected literal
 * and by a round trip. For the round trip one Python run decodes the encoded texts, and the bytes
 * come back in hexadecimal, so control bytes and bytes above 127 compare as plain text.
 */
#include "data/update/HttpTextHelpers.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/TempDir.h"
#include "tests/support/RunCommand.h"

namespace {

TEST(BodyText, CutsTheFirstBodyWithItsTagsMatchedExactly)
{
    const struct {
        const char* name;
        const char* text;
        // An empty text stands for an empty body as well as for tags that don't match, so callers
        // can't tell the two apart by the result.
        const char* body;
    } cases[] = {
        {"a plain page", "<html><head></head><body>\nversion=140\n</body></html>", "\nversion=140\n"},
        {"one character", "<body>x</body>", "x"},
        {"an empty body", "<body></body>", ""},
        {"an empty body, a later end tag", "<body></body>tail</body>", "</body>tail"},
        {"no end tag", "<body>version=140\n", ""},
        {"tags in upper case", "<BODY>version=140</BODY>", ""},
        {"end tag in upper case", "<body>version=140</BODY>", ""},
        {"no body", "version=140", ""},
        {"the start tag at the very end", "text<body>", ""},
        {"the first of two bodies", "<body>one</body><body>two</body>", "one"},
        {"an end tag before the start", "</body><body>b</body>", "b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BodyText(c.text), c.body) << c.name;
}

// The decoding as python's urllib.parse.unquote_to_bytes does it, in hexadecimal per text.
std::vector<std::string> DecodeWithPython(const std::vector<CString>& encoded)
{
    platform::TempDir folder;
    const std::string output = folder / "decoded";
    std::vector<std::string> argv {"/usr/bin/python3", "-c",
                                   "import sys, urllib.parse\n"
                                   "with open(sys.argv[1], 'w') as out:\n"
                                   "    for text in sys.argv[2:]:\n"
                                   "        out.write(urllib.parse.unquote_to_bytes(text).hex() + '\\n')\n",
                                   output};
    // An empty text is still passed as an argument of its own and comes back as an empty line,
    // which keeps the result in step with the input.
    for (const CString& text : encoded)
        argv.push_back(text.str());
    if (RunCommand(argv) != 0)
        return {};
    std::ifstream in(output);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Hex(const std::string& bytes)
{
    std::ostringstream out;
    // Unsigned, or a byte above 127 could give a negative index. 0xE4 >> 4 is 14, 'e', and 0xE4 &
    // 15 is 4, '4'.
    for (unsigned char c : bytes)
        out << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    return out.str();
}

TEST(UrlEncode, KeepsLettersDigitsAndFourMarksAndEscapesEveryOtherByteInLowerCase)
{
    const struct {
        std::string text;
        const char* encoded;
    } cases[] = {
        {"files/report_2024.txt", "files/report_2024.txt"},
        {"http://host:80/a.b", "http://host:80/a.b"},
        {"a b", "a%20b"},
        {"{", "%7b"},
        {"\xE4", "%e4"},
        {"-", "%2d"},
        {"~", "%7e"},
        {"100%&a=b", "100%25%26a%3db"},
        {std::string("\x01\n\x7F\xFF", 4), "%01%0a%7f%ff"},
        {"", ""},
    };
    std::vector<CString> encoded;
    for (const auto& c : cases) {
        encoded.push_back(UrlEncode(CString(c.text.data(), int(c.text.size()))));
        EXPECT_EQ(encoded.back(), c.encoded) << c.text;
    }
    const std::vector<std::string> decoded = DecodeWithPython(encoded);
    // A failed Python run returns no lines and stops here, before the loop pairs decoded[i] with
    // cases[i].
    ASSERT_EQ(decoded.size(), std::size(cases));
    for (size_t i = 0; i < decoded.size(); ++i)
        EXPECT_EQ(decoded[i], Hex(cases[i].text)) << cases[i].encoded;
}

} // namespace
