// Font metrics, wrapping and layout; all of it works without a GL context.
#include <gtest/gtest.h>

#include "platform/graphics/Font.h"
#include "platform/graphics/Renderer2D.h"

namespace {

using eng::Font;
using eng::Rect2D;
using eng::TextAlignH;
using eng::TextAlignV;
using eng::TextStyle;

// Both faces are loaded once for the whole suite, since gtest makes a new fixture object for each
// test and the fonts do not change between them.
class GfxText : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string err;
        regular_ = Font::loadDejaVuSans(false, &err);
        ASSERT_TRUE(regular_) << err;
        bold_ = Font::loadDejaVuSans(true, &err);
        ASSERT_TRUE(bold_) << err;
    }
    static void TearDownTestSuite() {
        // Letting go here frees the fonts at the end of the suite and not during static
        // destruction.
        regular_.reset();
        bold_.reset();
    }
    // Box around the glyphs actually placed.
    static Rect2D ink(const eng::TextLayout& l) {
        // The box starts inside out, so the first glyph sets all four sides. A layout without
        // glyphs would return a width of -2e9, so callers need at least one.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const eng::GlyphQuad& g : l.glyphs) {
            x0 = std::min(x0, g.rect.x);
            y0 = std::min(y0, g.rect.y);
            x1 = std::max(x1, g.rect.right());
            y1 = std::max(y1, g.rect.bottom());
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static std::shared_ptr<Font> regular_, bold_;
};
std::shared_ptr<Font> GfxText::regular_, GfxText::bold_;

TEST_F(GfxText, LoadingReportsMissingAndBrokenFiles) {
    std::string err;
    EXPECT_FALSE(Font::load("no/such/dir/font.ttf", &err));
    EXPECT_NE(err.find("no/such/dir/font.ttf"), std::string::npos) << err;
    // The bytes come with no path, so the name passed beside them is what has to turn up in the
    // message.
    EXPECT_FALSE(Font::loadFromMemory(std::vector<uint8_t>(64, 7), "junk.ttf", &err));
    EXPECT_NE(err.find("junk.ttf"), std::string::npos) << err;
}

TEST_F(GfxText, WidthGrowsWithTextAndSize) {
    const char* texts[] = {"W", "Wa", "Wav", "Wave 12", "Wave 12 of 15"};
    // Each text extends the one before it, so the width has to rise strictly, even where kerning
    // pulls a pair such as "Wa" together.
    float last = 0.0f;
    for (const char* t : texts) {
        const float w = regular_->measure(t, 24).x;
        EXPECT_GT(w, last) << t;
        last = w;
    }
    EXPECT_EQ(regular_->measure("", 24).x, 0.0f);
    // Twice the size gives twice the width, with 2 units of slack for advances that do not scale
    // exactly.
    EXPECT_NEAR(regular_->measure("Mission", 48).x, 2.0f * regular_->measure("Mission", 24).x,
                2.0f);
    EXPECT_GT(bold_->measure("Mission", 24).x, regular_->measure("Mission", 24).x);
}

TEST_F(GfxText, NewlinesAndLineSpacingMakeTextTaller) {
    const glm::vec2 one = regular_->measure("Coins", 20);
    const glm::vec2 two = regular_->measure("Coins\n1250", 20);
    const glm::vec2 wide = regular_->measure("a\nmuch longer line\nb", 20);
    // One line is ascent plus descent with no gap, and each further line adds lineHeight, so n
    // lines measure (n - 1) * lineHeight + ascent + descent.
    EXPECT_NEAR(one.y, regular_->ascent(20) + regular_->descent(20), 1e-3f);
    EXPECT_NEAR(two.y - one.y, regular_->lineHeight(20), 1e-3f);
    EXPECT_NEAR(wide.x, regular_->lineWidth("much longer line", 20), 1e-3f) << "widest line";
    EXPECT_GT(regular_->measure("Coins\n1250", 20, 1.5f).y, two.y);
    // "x\n" splits into "x" and an empty line, which still takes its full height.
    EXPECT_NEAR(regular_->measure("x\n", 20).y, two.y, 1e-3f) << "a trailing newline is a line";
}

TEST_F(GfxText, AlignmentPlacesTheBlockInsideTheBox) {
    const Rect2D box{100, 50, 400, 200};
    struct Case {
        TextAlignH h;
        TextAlignV v;
    };
    // Six of the nine pairs are enough to use each horizontal and each vertical setting twice, in
    // different company.
    const Case cases[] = {
        {TextAlignH::Left, TextAlignV::Top},     {TextAlignH::Centre, TextAlignV::Middle},
        {TextAlignH::Right, TextAlignV::Bottom}, {TextAlignH::Centre, TextAlignV::Top},
        {TextAlignH::Right, TextAlignV::Middle}, {TextAlignH::Left, TextAlignV::Bottom}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h=" << int(c.h) << " v=" << int(c.v));
        TextStyle st;
        st.size = 32;
        st.alignH = c.h;
        st.alignV = c.v;
        const eng::TextLayout l = regular_->layout("Level 3\nDefend", box, st);
        ASSERT_EQ(l.lines.size(), 2u);
        const Rect2D b = l.bounds;
        // The free space goes after, around or before the block: a block 120 wide in this box
        // starts at 100, 240 or 380.
        const float ex = c.h == TextAlignH::Left     ? box.x
                         : c.h == TextAlignH::Centre ? box.x + (box.w - b.w) * 0.5f
                                                     : box.right() - b.w;
        const float ey = c.v == TextAlignV::Top      ? box.y
                         : c.v == TextAlignV::Middle ? box.y + (box.h - b.h) * 0.5f
                                                     : box.bottom() - b.h;
        EXPECT_NEAR(b.x, ex, 1.0f);
        EXPECT_NEAR(b.y, ey, 1.0f);
        // The glyphs themselves sit inside the box and inside the logical block.
        const Rect2D g = ink(l);
        // The bounds come from font metrics, and a glyph's quad may reach slightly past them,
        // hence the small allowance on each side.
        EXPECT_GE(g.x, box.x - 2);
        EXPECT_LE(g.right(), box.right() + 2);
        EXPECT_GE(g.y, box.y - 1);
        EXPECT_LE(g.bottom(), box.bottom() + 1);
    }
}

TEST_F(GfxText, WrappingKeepsWordsAndFitsTheWidth) {
    const std::string text = "Destroy the enemy base before the timer runs out";
    const float width = 160;
    const std::vector<std::string> lines = regular_->wrapLines(text, 20, width);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(regular_->lineWidth(l, 20), width) << l;
        EXPECT_FALSE(l.empty());
        // Wrapping drops the space at each break, so joining the lines with single spaces must
        // give back the text with no word lost or split.
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text);
    EXPECT_NEAR(regular_->measureWrapped(text, 20, width).y,
                float(lines.size() - 1) * regular_->lineHeight(20) + regular_->ascent(20) +
                    regular_->descent(20),
                1e-3f);
    // A word wider than the box is cut between letters rather than overflowing.
    const std::vector<std::string> cut = regular_->wrapLines("Supercalifragilistic", 20, 60);
    // With no space to break at, the word has to be split to fit at all.
    EXPECT_GT(cut.size(), 1u);
    for (const std::string& l : cut) EXPECT_LE(regular_->lineWidth(l, 20), 60.0f) << l;
}

TEST_F(GfxText, NonAsciiAndBrokenUtf8AreDrawable) {
    EXPECT_GT(regular_->lineWidth("\xC3\xA9\xE2\x82\xAC", 20), 10.0f);  // e-acute, euro sign
    // 0xFF can never occur in UTF-8, and 0xC3 opens a two-byte character that the text ends
    // without finishing. Each counts as one glyph, which with "o" and "k" makes four.
    const eng::TextLayout l = regular_->layout("ok\xFF\xC3", {0, 0, 200, 40}, TextStyle{});
    EXPECT_EQ(l.glyphs.size(), 4u) << "bad bytes show as '?'";
}

TEST_F(GfxText, DrawingRecordsOneBatchAndClipsOnlyOverflow) {
    // Without a GPU cache the renderer still records quads, batches and texts, and those records
    // are what this test reads.
    eng::Renderer2D r(nullptr);
    r.begin(800, 600);
    TextStyle st;
    st.size = 24;
    regular_->draw(r, "Score 1200", {10, 10, 300, 40}, st);
    ASSERT_EQ(r.texts().size(), 1u);
    EXPECT_EQ(r.texts()[0].text, "Score 1200");
    // Ten characters, of which the space makes no quad.
    EXPECT_EQ(r.quadCount(), 9u) << "one quad per visible glyph";
    ASSERT_EQ(r.batches().size(), 1u);
    EXPECT_FALSE(r.batches()[0].clipped);

    // This text overflows its 60 x 20 box, so it needs a scissor, and a change of scissor starts a
    // second batch.
    regular_->draw(r, "This does not fit at all", {10, 100, 60, 20}, st);
    ASSERT_EQ(r.batches().size(), 2u);
    EXPECT_TRUE(r.batches()[1].clipped);
    EXPECT_EQ(r.batches()[1].clip, (Rect2D{10, 100, 60, 20}));
    EXPECT_GT(r.culledQuads(), 0u) << "glyphs wholly outside the box are dropped";
    // draw has to take off the clip it put on, or whatever is drawn next would be cut to this box.
    EXPECT_EQ(r.clipDepth(), 0);
    r.end();
}

}  // namespace
