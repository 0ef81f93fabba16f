/*
 * Caches finished text layouts, keyed by text, style, box and pixel scale. Layout answers repeats
 * from a hash map; on a miss it has the layouter compute the result and evicts the least recently
 * used entry if the map is full. Fonts, glyph pictures and layouts live together in State, which
 * is built on first use and dropped as a whole when the font files change.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <list>
#include <unordered_map>

#include "engine/text/FontSet.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/TextLayouter.h"
#include "engine/text/Utf8.h"

namespace zb {

namespace {

/// Layouts kept; the least recently used goes first.
constexpr size_t kCapacity = 4096;

struct Key {
    std::string text;
    TextStyle style;
    Vec2 box;
    float pixelScale;
};

/// What a lookup compares, borrowed from the caller so that finding a layout allocates nothing.
struct KeyView {
    std::string_view text;
    const TextStyle& style;
    Vec2 box;
    float pixelScale;

    // Not explicit, so the hash and the comparison accept a stored Key as well as a borrowed view.
    KeyView(const Key& k) : text(k.text), style(k.style), box(k.box), pixelScale(k.pixelScale) {}
    KeyView(std::string_view t, const TextStyle& s, Vec2 b, float p) : text(t), style(s), box(b), pixelScale(p) {}
    bool operator==(const KeyView& o) const
    {
        return text == o.text && style == o.style && box == o.box && pixelScale == o.pixelScale;
    }
};

template <class T>
void Combine(size_t& seed, const T& value)
{
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

void Combine(size_t& seed, const Color& c)
{
    for (float v : {c.r, c.g, c.b, c.a})
        Combine(seed, v);
}

struct KeyHash {
    using is_transparent = void;

    // A style field left out here costs only collisions, while hashing one that operator== ignores
    // would make equal keys miss each other.
    size_t operator()(const KeyView& k) const
    {
        size_t seed = std::hash<std::string_view>{}(k.text);
        const TextStyle& s = k.style;
        Combine(seed, std::string_view(s.font));
        for (float v : {s.size, s.minSize, s.lineSpacing, s.outlineWidth, k.box.x, k.box.y, k.pixelScale})
            Combine(seed, v);
        for (int v : {int(s.align), int(s.valign), int(s.wrap), int(s.shrinkToFit), int(s.richText)})
            Combine(seed, v);
        Combine(seed, s.color);
        Combine(seed, s.outlineColor);
        return seed;
    }
};

struct KeyEqual {
    using is_transparent = void;

    bool operator()(const KeyView& a, const KeyView& b) const { return a == b; }
};

} // namespace

struct TextLayoutCache::State {
    explicit State(const FontFiles& files) : fonts(files), glyphs(fonts, TextureAtlas::Ui()), layouter(fonts, glyphs) {}

    // The order of these three matters: each refers to those above it and is destroyed before
    // them.
    FontSet fonts;
    GlyphCache glyphs;
    TextLayouter layouter;
    struct Entry {
        std::shared_ptr<const TextLayoutResult> result;
        std::list<const Key*>::iterator age;
    };
    // Map nodes don't move on rehashing, so `ages` can point at the keys inside them.
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> layouts;
    std::list<const Key*> ages; ///< most recently used first
};

TextLayoutCache::TextLayoutCache() = default;
TextLayoutCache::~TextLayoutCache() = default;

TextLayoutCache& TextLayoutCache::Get()
{
    static TextLayoutCache cache;
    return cache;
}

void TextLayoutCache::SetFontFiles(FontFiles files)
{
    _files = std::move(files);
    // Results already handed out live on through their shared_ptr; the next use loads the new
    // fonts.
    _state.reset();
}

bool TextLayoutCache::RoleHasGlyphs(std::string_view role, std::string_view text)
{
    if (!_state)
        _state = std::make_unique<State>(_files);
    // Only the role's main face counts, not its fallbacks. Empty text passes.
    const int face = _state->fonts.Chain(role).front();
    std::u32string points;
    DecodeUtf8(text, points);
    return std::all_of(points.begin(), points.end(),
                       [&](char32_t c) { return c == '\n' || _state->fonts.HasChar(face, c); });
}

std::shared_ptr<const TextLayoutResult> TextLayoutCache::Layout(const std::string& text, const TextStyle& style,
                                                                Vec2 box, float pixelScale)
{
    if (!_state)
        _state = std::make_unique<State>(_files);
    if (auto found = _state->layouts.find(KeyView(text, style, box, pixelScale)); found != _state->layouts.end()) {
        // Moves the entry to the front; splicing keeps its stored iterator valid.
        _state->ages.splice(_state->ages.begin(), _state->ages, found->second.age);
        return found->second.result;
    }
    // If this throws, no entry has been added or evicted yet.
    auto result = std::make_shared<const TextLayoutResult>(_state->layouter.Layout(text, style, box, pixelScale));
    ++_computed;
    if (_state->layouts.size() >= kCapacity) {
        // The map entry goes first, while the list still holds the pointer to its key. From 4096
        // entries this leaves 4095, and the new one fills the gap.
        _state->layouts.erase(_state->layouts.find(*_state->ages.back()));
        _state->ages.pop_back();
    }
    // The key's final address exists only after insertion, so the age is filled in afterwards.
    auto [entry, inserted] = _state->layouts.emplace(Key{text, style, box, pixelScale}, State::Entry{result, {}});
    _state->ages.push_front(&entry->first);
    entry->second.age = _state->ages.begin();
    return result;
}

} // namespace zb
