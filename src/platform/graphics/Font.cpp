/*
 * Parses TrueType data with stb_truetype, measures and wraps UTF-8 text, and bakes glyphs into
 * atlas pages on the CPU. Text is split into lines, wrapped, decoded to code points and placed as
 * quads, which draw hands to the renderer. Wrapping, alignment and placement share the same
 * advances and kerning, so their widths agree. Const methods fill the metric caches and atlases
 * without a lock, so calls on one Font must not overlap between threads.
 */
#include "platform/graphics/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <unordered_map>

#include "platform/graphics/Renderer2D.h"
#include "platform/os/Log.h"

namespace eng {
namespace {

// Decodes one UTF-8 code point at text[i] and advances i; bad bytes give U+FFFD.
uint32_t nextCodepoint(std::string_view text, size_t& i) {
    // The caller must ensure i < text.size(); at least one byte is consumed, so decoding loops
    // always end.
    const auto c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80) return c;
    int extra = 0;
    uint32_t cp = 0;
    // The high bits of the lead byte give the number of continuation bytes, each adding six bits.
    // E2 82 AC goes 0x2, 0x82, 0x20AC.
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size()) return 0xFFFD;
        const auto cc = static_cast<unsigned char>(text[i]);
        // The offending byte is not consumed, so it starts the next code point: C3 41 gives U+FFFD
        // and then 'A'.
        if ((cc & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (cc & 0x3F);
        ++i;
    }
    return cp;
}

std::vector<uint32_t> decode(std::string_view text) {
    std::vector<uint32_t> out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(nextCodepoint(text, i));
    return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // Running one step past the last character closes the final line too. Hence the result is
    // never empty: "" gives one empty line, and "a\n" gives "a" and "". The views point into
    // `text`, which must outlive them.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            std::string_view line = text.substr(start, i - start);
            // Drops the carriage return of a CRLF line ending.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            out.push_back(line);
            start = i + 1;
        }
    return out;
}

}  // namespace

struct Font::Impl {
    // Place of a baked glyph on its page, in texels. xoff and yoff lead from the pen and baseline
    // to the top-left of the bitmap; y grows downwards, so yoff is negative for ink above the
    // baseline.
    struct Glyph {
        int page = -1;  // -1: nothing to draw (space) or not baked
        int x = 0, y = 0, w = 0, h = 0;
        int xoff = 0, yoff = 0;
    };
    // Glyphs baked for one whole pixel size, packed in rows from left to right and top to bottom.
    struct SizeAtlas {
        int px = 0;
        float scale = 1.0f;
        int pageSide = 256;
        std::vector<std::shared_ptr<Texture>> pages;
        // Next free spot on the last page, and the height of the tallest glyph in the current row.
        int penX = 1, penY = 1, shelf = 0;
        std::unordered_map<uint32_t, Glyph> glyphs;
    };

    std::string name;
    // fontInfo keeps a pointer into this buffer, so it must stay unchanged for as long as the font
    // is used.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo fontInfo{};
    int ascent = 0, descent = 0, lineGap = 0;
    float emScale = 1.0f;  // scale for one pixel per em
    // Keyed by whole pixel size. Map nodes do not move on insertion, so a SizeAtlas reference
    // stays valid when other sizes are added.
    mutable std::map<int, SizeAtlas> sizes;

    // Factor from font units to pixels: with 2048 units per em and size 24, an advance of 1024
    // becomes 12 pixels.
    float scaleFor(float size) const { return emScale * effectiveSize(size); }

    // Code point drawn for `cp`: itself when the font has it, else '?'.
    // Per code point: what is drawn for it and its advance in font units. Lookups in the
    // font tables are slow next to a hash map, and HUD text is laid out every frame.
    struct CodepointInfo {
        uint32_t drawn = '?';
        int glyphIndex = 0;
        int advance = 0;
    };
    mutable std::unordered_map<uint32_t, CodepointInfo> codepoints;
    // Holds font units, as the advances do, so one entry serves every pixel size.
    mutable std::unordered_map<uint64_t, int> kerning;

    const CodepointInfo& info(uint32_t cp) const {
        auto it = codepoints.find(cp);
        // References into an unordered_map survive later insertions, so callers may hold the
        // result across further lookups.
        if (it != codepoints.end()) return it->second;
        CodepointInfo ci;
        // A tab takes the glyph and advance of a single space; there are no tab stops.
        const uint32_t wanted = cp == '\t' ? ' ' : cp;
        ci.glyphIndex = stbtt_FindGlyphIndex(&fontInfo, int(wanted));
        ci.drawn = wanted;
        // Index 0 is the glyph for missing characters. If the font lacks '?' too, the index
        // remains 0.
        if (ci.glyphIndex == 0) {
            ci.drawn = '?';
            ci.glyphIndex = stbtt_FindGlyphIndex(&fontInfo, '?');
        }
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&fontInfo, ci.glyphIndex, &ci.advance, &lsb);
        // Stored under the requested code point, so the fallback is also looked up only once.
        return codepoints.emplace(cp, ci).first->second;
    }

    // Code point drawn for `cp`: itself when the font has it, else '?'.
    uint32_t available(uint32_t cp) const { return info(cp).drawn; }

    float advance(uint32_t cp, float scale) const { return float(info(cp).advance) * scale; }

    float kern(uint32_t a, uint32_t b, float scale) const {
        // The first character fills the high half, which keeps "AV" and "VA" apart.
        const uint64_t key = (uint64_t(a) << 32) | b;
        auto it = kerning.find(key);
        if (it == kerning.end())
            it = kerning
                     .emplace(key, stbtt_GetGlyphKernAdvance(&fontInfo, info(a).glyphIndex,
                                                             info(b).glyphIndex))
                     .first;
        return float(it->second) * scale;
    }

    // Sums advances plus the kerning between neighbours, after fallback substitution. Advances of
    // 10 and 12 with a kern of -1 give 21; an empty list gives 0.
    float width(const std::vector<uint32_t>& cps, float scale) const {
        float w = 0.0f;
        uint32_t prev = 0;
        for (uint32_t raw : cps) {
            const uint32_t cp = available(raw);
            if (prev) w += kern(prev, cp, scale);
            w += advance(cp, scale);
            prev = cp;
        }
        return w;
    }

    SizeAtlas& atlasFor(float size) const {
        // Rounded in the same way as for the metrics, so sizes 23.6 and 24 share one atlas.
        const int px = int(effectiveSize(size));
        auto [it, inserted] = sizes.try_emplace(px);
        SizeAtlas& a = it->second;
        if (inserted) {
            a.px = px;
            a.scale = emScale * float(px);
            // Doubles until about 14 ems fit across, up to 2048: size 24 needs 336 and gets 512,
            // while size 256 stops at 2048.
            a.pageSide = 256;
            while (a.pageSide < px * 14 && a.pageSide < 2048) a.pageSide *= 2;
            // Printable ASCII up front so the first frame uploads one page, not dozens.
            for (uint32_t cp = 32; cp < 127; ++cp) glyph(a, cp);
        }
        return a;
    }

    // Adds a page and restarts packing on it. Earlier pages stay in place because glyphs refer to
    // them by index, but they receive no more glyphs.
    std::shared_ptr<Texture> newPage(SizeAtlas& a) const {
        auto page = std::make_shared<Texture>(a.pageSide, a.pageSide, nullptr,
                                              Texture::Filter::Linear, Texture::Wrap::Clamp);
        // White texels; coverage lives in alpha so the tint gives the colour.
        std::vector<uint8_t>& px = page->pixels();
        for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
        a.pages.push_back(page);
        a.penX = a.penY = 1;
        a.shelf = 0;
        return page;
    }

    // Returns the cached glyph or bakes it now. `cp` should already have gone through available(),
    // since no fallback is applied here.
    const Glyph& glyph(SizeAtlas& a, uint32_t cp) const {
        auto found = a.glyphs.find(cp);
        if (found != a.glyphs.end()) return found->second;
        Glyph g;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBox(&fontInfo, int(cp), a.scale, a.scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A glyph without ink, or one too big for a page, is cached with page -1; layout then only
        // advances the pen and it is not tried again.
        if (w > 0 && h > 0 && w + 2 < a.pageSide && h + 2 < a.pageSide) {
            if (a.pages.empty()) newPage(a);
            // The row is full: on a 256 page with penX 250, a glyph 10 wide would reach 261, so it
            // moves below the tallest glyph of this row.
            if (a.penX + w + 1 > a.pageSide) {
                a.penX = 1;
                a.penY += a.shelf + 1;
                a.shelf = 0;
            }
            // Checked after the row break, which may have pushed penY too far down; newPage resets
            // the pen to the corner.
            if (a.penY + h + 1 > a.pageSide) newPage(a);
            Texture& page = *a.pages.back();
            std::vector<uint8_t> coverage(size_t(w) * size_t(h), 0);
            stbtt_MakeCodepointBitmap(&fontInfo, coverage.data(), w, h, w, a.scale, a.scale,
                                      int(cp));
            // Only the fourth byte of each texel is written, leaving the white colour from newPage
            // untouched.
            std::vector<uint8_t>& px = page.pixels();
            for (int yy = 0; yy < h; ++yy)
                for (int xx = 0; xx < w; ++xx)
                    px[(size_t(a.penY + yy) * size_t(a.pageSide) + size_t(a.penX + xx)) * 4 + 3] =
                        coverage[size_t(yy) * size_t(w) + size_t(xx)];
            page.markChanged();
            g.page = int(a.pages.size() - 1);
            g.x = a.penX;
            g.y = a.penY;
            g.w = w;
            g.h = h;
            g.xoff = x0;
            g.yoff = y0;
            // The spare texel keeps linear filtering from picking up the neighbouring glyph.
            a.penX += w + 1;
            a.shelf = std::max(a.shelf, h);
        }
        return a.glyphs.emplace(cp, g).first->second;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

// Sole place where a Font is set up; load ends here as well. A failure returns nullptr and fills
// `error` if one was given.
std::shared_ptr<Font> Font::loadFromMemory(std::vector<uint8_t> bytes, const std::string& name,
                                           std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Font> {
        if (error) *error = why;
        return nullptr;
    };
    if (bytes.size() < 12) return fail("font '" + name + "' is empty or truncated");
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Font> font(new Font());
    Impl& im = *font->impl_;
    im.name = name;
    // Must come before stbtt_InitFont, which stores the address of the data rather than copying
    // it.
    im.bytes = std::move(bytes);
    // Picks the first font when the data is a collection; a negative offset means the format was
    // not recognised.
    const int offset = stbtt_GetFontOffsetForIndex(im.bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&im.fontInfo, im.bytes.data(), offset))
        return fail("font '" + name + "' is not a TrueType font");
    stbtt_GetFontVMetrics(&im.fontInfo, &im.ascent, &im.descent, &im.lineGap);
    // Scales by the em square, not by ascent to descent, so a size of 24 means an em of 24 pixels.
    im.emScale = stbtt_ScaleForMappingEmToPixels(&im.fontInfo, 1.0f);
    // Written as a negated comparison so that NaN is refused too.
    if (im.ascent - im.descent <= 0 || !(im.emScale > 0.0f))
        return fail("font '" + name + "' has no usable line metrics");
    return font;
}

std::shared_ptr<Font> Font::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font file '" + path + "'";
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg gives -1, which becomes an empty buffer here and is reported below. An empty
    // file passes the read and is refused by loadFromMemory.
    std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
    if (size < 0 ||
        !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        if (error) *error = "cannot read font file '" + path + "'";
        return nullptr;
    }
    const size_t slash = path.find_last_of('/');
    return loadFromMemory(std::move(bytes),
                          slash == std::string::npos ? path : path.substr(slash + 1), error);
}

std::string Font::findDejaVuSans(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    // Debian's fonts-dejavu-core location first, then other common layouts.
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                          "/usr/share/fonts/TTF/", "/usr/local/share/fonts/",
                          "/usr/share/fonts/dejavu-sans-fonts/"};
    // The first file that can be opened wins; if none can, the empty result tells loadDejaVuSans
    // to report the missing font.
    for (const char* dir : dirs) {
        const std::string path = std::string(dir) + file;
        if (std::ifstream(path, std::ios::binary).good()) return path;
    }
    return {};
}

std::shared_ptr<Font> Font::loadDejaVuSans(bool bold, std::string* error) {
    const std::string path = findDejaVuSans(bold);
    if (path.empty()) {
        if (error)
            *error = std::string("font DejaVu Sans") + (bold ? " Bold" : "") +
                     " not found; install the package fonts-dejavu-core";
        return nullptr;
    }
    return load(path, error);
}

const std::string& Font::name() const {
    return impl_->name;
}

// Common gateway for sizes: metrics, atlas keys and layout all use its result, and applying it
// twice changes nothing. 23.6 becomes 24, 1 becomes 4 and 1000 becomes 256.
float Font::effectiveSize(float size) {
    // std::clamp would let NaN through, and converting it to int for the atlas key would be
    // undefined.
    if (!(size == size)) return 4.0f;  // NaN
    return std::clamp(std::round(size), 4.0f, 256.0f);
}

float Font::ascent(float size) const {
    return float(impl_->ascent) * impl_->scaleFor(size);
}
float Font::descent(float size) const {
    // The font stores descent as a negative number below the baseline, hence the sign change.
    return float(-impl_->descent) * impl_->scaleFor(size);
}

float Font::lineHeight(float size) const {
    return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->scaleFor(size);
}

float Font::lineWidth(std::string_view line, float size) const {
    return impl_->width(decode(line), impl_->scaleFor(size));
}

glm::vec2 Font::measure(std::string_view text, float size, float lineSpacing) const {
    // A maximum width of 0 switches wrapping off, leaving only the breaks at '\n'.
    return measureWrapped(text, size, 0.0f, lineSpacing);
}

glm::vec2 Font::measureWrapped(std::string_view text, float size, float maxWidth,
                               float lineSpacing) const {
    const std::vector<std::string> lines = wrapLines(text, size, maxWidth);
    float w = 0.0f;
    for (const std::string& l : lines) w = std::max(w, lineWidth(l, size));
    // Line spacing applies between baselines only. Three lines with a height of 28, ascent 22 and
    // descent 6 take 2 * 28 + 28 = 84. There is always at least one line, so the subtraction
    // cannot wrap around.
    const float h =
        float(lines.size() - 1) * lineHeight(size) * lineSpacing + ascent(size) + descent(size);
    return {w, h};
}

std::vector<std::string> Font::wrapLines(std::string_view text, float size, float maxWidth) const {
    std::vector<std::string> out;
    for (std::string_view para : splitLines(text)) {
        // A paragraph that fits is kept as it is, including its spaces; an empty one yields an
        // empty line.
        if (maxWidth <= 0.0f || lineWidth(para, size) <= maxWidth) {
            out.emplace_back(para);
            continue;
        }
        const float scale = impl_->scaleFor(size);
        std::string line;
        float lineW = 0.0f;
        uint32_t lineLast = 0;  // last drawn code point of `line`, for kerning
        size_t i = 0;
        while (i < para.size()) {
            // Next word with the spaces in front of it.
            size_t j = i;
            while (j < para.size() && para[j] == ' ') ++j;
            while (j < para.size() && para[j] != ' ') ++j;
            const std::string_view piece = para.substr(i, j - i);
            const std::vector<uint32_t> cps = decode(piece);
            const float pieceW = impl_->width(cps, scale);
            // Adds the kerning across the join, so the running width matches what measuring the
            // whole line would give.
            const float joinedW =
                line.empty()
                    ? pieceW
                    : lineW + impl_->kern(lineLast, impl_->available(cps.front()), scale) + pieceW;
            // An empty line accepts any piece, even one wider than the box; the cutting loop below
            // deals with the excess.
            if (line.empty() || joinedW <= maxWidth) {
                line += piece;
                lineW = joinedW;
            } else {
                out.push_back(line);
                // The spaces at the break are dropped, otherwise they would indent the new line.
                size_t k = 0;
                while (k < piece.size() && piece[k] == ' ') ++k;
                line = std::string(piece.substr(k));
                lineW = lineWidth(line, size);
            }
            // The piece ends the current line in both branches, so its last character is the one
            // to kern against next.
            if (!cps.empty()) lineLast = impl_->available(cps.back());
            // A word longer than the box is cut between characters.
            while (lineW > maxWidth && line.size() > 1) {
                // Finds the longest prefix that fits, but takes at least one character. With
                // characters 10 wide and a box of 35, each cut takes three.
                size_t cut = 0, pos = 0;
                while (pos < line.size()) {
                    size_t next = pos;
                    // Steps by whole code points, so a cut never splits a UTF-8 sequence that
                    // decodes properly.
                    nextCodepoint(line, next);
                    if (cut > 0 &&
                        lineWidth(std::string_view(line).substr(0, next), size) > maxWidth)
                        break;
                    cut = next;
                    pos = next;
                }
                // A single character wider than the box stays on its line; without this exit the
                // loop would not end.
                if (cut == 0 || cut >= line.size()) break;
                out.push_back(line.substr(0, cut));
                line = line.substr(cut);
                // Measured afresh because the kerning across the cut no longer applies.
                lineW = lineWidth(line, size);
            }
            i = j;
        }
        out.push_back(line);
    }
    return out;
}

TextLayout Font::layout(std::string_view text, const Rect2D& box, const TextStyle& style) const {
    TextLayout out;
    out.size = effectiveSize(style.size);
    out.lines = wrapLines(text, out.size, style.wrap ? box.w : 0.0f);
    Impl::SizeAtlas& atlas = impl_->atlasFor(out.size);
    const float scale = atlas.scale;
    const float lineStep = lineHeight(out.size) * style.lineSpacing;
    const float blockH =
        float(out.lines.size() - 1) * lineStep + ascent(out.size) + descent(out.size);
    float top = box.y;
    // A block of 40 in a box of 100 starts 30 down. A block taller than the box gets a negative
    // offset and overflows equally at both ends.
    if (style.alignV == TextAlignV::Middle) top = box.y + (box.h - blockH) * 0.5f;
    if (style.alignV == TextAlignV::Bottom) top = box.bottom() - blockH;
    float widest = 0.0f, left = box.right();
    for (size_t li = 0; li < out.lines.size(); ++li) {
        const std::vector<uint32_t> cps = decode(out.lines[li]);
        const float w = impl_->width(cps, scale);
        float x = box.x;
        if (style.alignH == TextAlignH::Centre) x = box.x + (box.w - w) * 0.5f;
        if (style.alignH == TextAlignH::Right) x = box.right() - w;
        // Whole pixels keep the glyph texels one-to-one with the screen: crisp text.
        x = std::round(x);
        // Each baseline is computed from the unrounded top, so rounding does not add up: steps of
        // 28.4 land at 0, 28, 57 and 85 from a whole start.
        const float baseline = std::round(top + ascent(out.size) + float(li) * lineStep);
        widest = std::max(widest, w);
        left = std::min(left, x);
        // The pen keeps its fraction and only the quads are rounded, so spacing does not drift
        // along the line.
        float pen = x;
        uint32_t prev = 0;
        for (uint32_t raw : cps) {
            const uint32_t cp = impl_->available(raw);
            // Same order of kerning and advance as Impl::width, on which the alignment above is
            // based.
            if (prev) pen += impl_->kern(prev, cp, scale);
            const Impl::Glyph& g = impl_->glyph(atlas, cp);
            if (g.page >= 0) {
                const float side = float(atlas.pageSide);
                GlyphQuad q;
                q.rect = {std::round(pen) + float(g.xoff), baseline + float(g.yoff), float(g.w),
                          float(g.h)};
                q.uv = {float(g.x) / side, float(g.y) / side, float(g.w) / side, float(g.h) / side};
                // Read after glyph(), which may have added the page. The shared pointer keeps the
                // page alive even if the layout outlives the font.
                q.page = atlas.pages[size_t(g.page)];
                out.glyphs.push_back(q);
            }
            pen += impl_->advance(cp, scale);
            prev = cp;
        }
    }
    if (out.lines.empty()) left = box.x;
    // Made from advances and line metrics, so the ink of a glyph may reach outside; draw allows
    // for this before clipping.
    out.bounds = {std::min(left, box.right()), std::round(top), widest, blockH};
    return out;
}

void Font::draw(Renderer2D& renderer, std::string_view text, const Rect2D& box,
                const TextStyle& style) const {
    // Recorded before the early return, so empty and fully transparent text is reported too.
    renderer.recordText(std::string(text), box, style.colour, effectiveSize(style.size));
    if (text.empty() || style.colour.w <= 0.0f) return;
    const TextLayout lay = layout(text, box, style);
    bool clipped = false;
    if (style.clip) {
        // Grows from the logical bounds to enclose each glyph quad, so overhanging ink counts as
        // overflow.
        Rect2D ink = lay.bounds;
        for (const GlyphQuad& g : lay.glyphs) {
            const float l = std::min(ink.x, g.rect.x), t = std::min(ink.y, g.rect.y);
            const float r = std::max(ink.right(), g.rect.right());
            const float b = std::max(ink.bottom(), g.rect.bottom());
            ink = {l, t, r - l, b - t};
        }
        // Only overflowing text pays for a scissor (it splits the batch).
        if (ink.x < box.x || ink.y < box.y || ink.right() > box.right() ||
            ink.bottom() > box.bottom()) {
            renderer.pushClip(box);
            clipped = true;
        }
    }
    for (const GlyphQuad& g : lay.glyphs) renderer.drawTexture(g.page, g.rect, g.uv, style.colour);
    // Popped only if pushed above, which keeps the renderer's clip stack balanced.
    if (clipped) renderer.popClip();
}

std::vector<std::shared_ptr<const Texture>> Font::atlasPages(float size) const {
    const int px = int(effectiveSize(size));
    std::vector<std::shared_ptr<const Texture>> out;
    // Looks up without inserting, so asking about an unused size bakes nothing and returns an
    // empty list.
    auto it = impl_->sizes.find(px);
    if (it == impl_->sizes.end()) return out;
    for (const auto& p : it->second.pages) out.push_back(p);
    return out;
}

}  // namespace eng
