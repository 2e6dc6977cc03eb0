// The markup control's layout and drawing (CHtmlTextCtrl::Render, mode 0) into a memory DC: the
// start confirmation's texts (a heading, the fee line with a grey second line in the big size,
// the cancel link) and a 2 KB paragraph with a few tags. Peer: pango laying out and drawing the
// same texts as pango markup (the same font switches, colours and line breaks) into a cairo image
// of the same size, wrapped at the same width. Both keep what they shaped: the window system keeps
// the shapes of the words it measured (up to 512 layouts), the peer the layouts of the texts it
// drew (up to 512, the least recently used dropped). The "new words" cases give every pass words
// not seen before (a number after every word, 4096 variants in turn, more than either keeps), as a
// first paint meets them.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bench/PeerLayouts.h"
#include "bench/RatioReporter.h"
#include "foundation/gui/CBitmapDC.h"
#include "platform/CodePage.h"
#include "ui/text/CHtmlTextCtrl.h"
#include "ui/theme/DarkTheme.h"
#include "ui/theme/UniLookTables.h"

namespace {

constexpr int kConfirmWidth = 440;
constexpr int kConfirmHeight = 200;
constexpr int kParagraphWidth = 900;
constexpr int kParagraphHeight = 700;

const std::vector<std::string> kConfirmation = {
    "<h1>Sonnenbank 2 starten?",
    "<h1>12:30 Minuten",
    "<h1>Bei Nutzung werden 1,50 EUR berechnet.</h1><br><big><gray>Preis pro Minute: 0,50 EUR",
    "<h1><link>Abbrechen</link>",
};

std::string Paragraph()
{
    const std::string sentence =
        "Bitte w\xE4hlen Sie am Bildschirm das <b>Ger\xE4t</b>, das Sie nutzen m\xF6" "chten, und best\xE4tigen "
        "Sie die <link>Dauer</link> mit einem Tipp. Ihr <red>Guthaben</red> wird nach der Nutzung gebucht. ";
    std::string text;
    while (text.size() < 2048) text += sentence;
    return text;
}

// The texts with a number after every word, a different one for each variant.
std::vector<std::vector<std::string>> NewWords(const std::vector<std::string>& texts)
{
    std::vector<std::vector<std::string>> variants;
    for (int variant = 0; variant < 4096; ++variant) {
        std::vector<std::string> numbered;
        for (const std::string& text : texts) {
            std::string out;
            for (char c : text) {
                if (c == ' ') out += std::to_string(variant);
                out += c;
            }
            numbered.push_back(out);
        }
        variants.push_back(numbered);
    }
    return variants;
}

// The same text as pango markup, in UTF-8: the tags of the control as spans, the line breaks as
// new lines.
std::string PangoMarkup(const std::string& markup)
{
    static const std::unordered_map<std::string, std::string> kSpans = {
        {"<h1>", "<span size=\"x-large\">"}, {"</h1>", "</span>"},
        {"<big>", "<span size=\"large\">"}, {"</big>", "</span>"},
        {"<b>", "<b>"}, {"</b>", "</b>"},
        {"<link>", "<span foreground=\"#0000FF\" underline=\"single\">"}, {"</link>", "</span>"},
        {"<red>", "<span foreground=\"#C80000\">"}, {"</red>", "</span>"},
        {"<gray>", "<span foreground=\"#808080\">"}, {"</gray>", "</span>"},
    };
    std::string out;
    std::vector<std::string> open;  // spans the text leaves open are closed at its end
    for (size_t at = 0; at < markup.size();) {
        if (markup[at] == '<') {
            const size_t end = markup.find('>', at);
            const std::string tag = markup.substr(at, end + 1 - at);
            at = end + 1;
            if (tag == "<br>") {
                out += '\n';
                continue;
            }
            const auto span = kSpans.find(tag);
            if (span == kSpans.end())
                continue;
            if (tag[1] == '/') {
                if (!open.empty()) {
                    out += open.back();
                    open.pop_back();
                }
            } else {
                out += span->second;
                open.push_back(span->second == "<b>" ? "</b>" : "</span>");
            }
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(markup[at++]);
        if (c == '&')
            out += "&amp;";
        else
            platform::AppendUtf8(out, platform::AnsiByteToUnicode(c, platform::kCodePageWestern));
    }
    for (auto close = open.rbegin(); close != open.rend(); ++close)
        out += *close;
    return out;
}

struct Framework {
    Framework()
    {
        InstallUniLookTables();
        ApplyDarkTheme();
    }
};

void Ours(benchmark::State& state, const std::vector<std::vector<std::string>>& variants, int width, int height)
{
    static Framework framework;
    CHtmlTextCtrl ctrl;
    CBitmapDC dc(nullptr, width, height);
    size_t next = 0;
    for (auto _ : state) {
        dc.FillSolidRect(0, 0, width, height, 0xFFFFFF);
        int top = 0;
        for (const std::string& text : variants[next++ % variants.size()])
            top += ctrl.Render(&dc, 0, text.c_str(), RECT{0, top, width, height});
        benchmark::DoNotOptimize(top);
    }
}

void Peer(benchmark::State& state, const std::vector<std::vector<std::string>>& variants, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 12");
    std::vector<std::vector<std::string>> texts;
    for (const auto& variant : variants) {
        texts.emplace_back();
        for (const std::string& text : variant)
            texts.back().push_back(PangoMarkup(text));
    }
    PeerLayouts layouts;
    size_t next = 0;
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        int top = 0;
        for (const std::string& text : texts[next++ % texts.size()]) {
            PangoLayout* layout = layouts.Layout(font, text, width - 8, true);
            cairo_move_to(cr, 4, top);
            PeerShowLayout(cr, layout);
            int w = 0, h = 0;
            pango_layout_get_pixel_size(layout, &w, &h);
            top += h;
        }
        benchmark::DoNotOptimize(top);
    }
    pango_font_description_free(font);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

const std::vector<std::vector<std::string>> kSame = {kConfirmation};
const std::vector<std::vector<std::string>> kNew = NewWords(kConfirmation);
const std::vector<std::vector<std::string>> kParagraph = {{Paragraph()}};
const std::vector<std::vector<std::string>> kNewParagraph = NewWords({Paragraph()});

} // namespace

BENCHMARK_CAPTURE(Ours, confirmation, kSame, kConfirmWidth, kConfirmHeight)
    ->Name("start confirmation texts [ours]")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Peer, confirmation, kSame, kConfirmWidth, kConfirmHeight)
    ->Name("start confirmation texts [peer]")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Ours, confirmationNew, kNew, kConfirmWidth, kConfirmHeight)
    ->Name("start confirmation, new words [ours]")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Peer, confirmationNew, kNew, kConfirmWidth, kConfirmHeight)
    ->Name("start confirmation, new words [peer]")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Ours, paragraph, kParagraph, kParagraphWidth, kParagraphHeight)
    ->Name("2 KB paragraph [ours]")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Peer, paragraph, kParagraph, kParagraphWidth, kParagraphHeight)
    ->Name("2 KB paragraph [peer]")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Ours, paragraphNew, kNewParagraph, kParagraphWidth, kParagraphHeight)
    ->Name("2 KB paragraph, new words [ours]")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Peer, paragraphNew, kNewParagraph, kParagraphWidth, kParagraphHeight)
    ->Name("2 KB paragraph, new words [peer]")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv);
}
