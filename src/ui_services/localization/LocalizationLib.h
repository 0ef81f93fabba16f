#pragma once
/// LocalizationLib: the table of interface texts, one row a key with a text in each of the five
/// languages, and the font roles that replace others in some languages. A text that is not a key
/// passes through unchanged; a key whose column is empty shows as empty (there is no fallback to
/// English). The tables are read from assets/localization/*.tsv.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zb {

class LocalizationLib {
public:
    /// The numbering is part of the interface: other parts pick server texts by it.
    enum class Language {
        English = 0,
        SimplifiedChinese = 1,
        TraditionalChinese = 2,
        Arabic = 3,
        Spanish = 4,
        None = 5
    };

    struct LocalizedEntry {
        std::string _key, _english, _simplifiedChinese, _traditionalChinese, _arabic, _spanish;
    };
    /// Font roles ("display", "body") in place of `_original`, by language; empty: no change.
    struct FontSubstitution {
        std::string _original, _simplifiedChinese, _traditionalChinese, _arabic, _spanish;
    };

    Language _lang = Language::English;
    std::vector<FontSubstitution> _fontSubstitutions;
    std::vector<LocalizedEntry> _entries;

    /// Reads a tab-separated table: a header row, then key, en, es, ar, zh-Hans, zh-Hant. "\n" in a
    /// cell is a line break. Throws std::runtime_error naming the file and line of a bad row.
    static LocalizationLib Parse(const std::string& text, const std::string& name);
    /// The tables that the game ships, every assets/localization/*.tsv in name order; throws AssetError.
    static LocalizationLib LoadShipped();

    /// Indexes the entries; a repeated or empty key logs one error and the first row stands.
    void BuildCache();
    std::string GetLocalizedText(const std::string& text);
    std::string GetLocalizedFont(const std::string& unlocalized) const;
    /// The row of `key`, or null.
    const LocalizedEntry* Find(const std::string& key);

private:
    std::unordered_map<std::string, size_t> _cache;
    bool _cacheBuilt = false;
};

/// The language of a code of the command line or the locale ("en", "es", "ar", "zh-Hans", "zh-Hant");
/// the undivided "zh" is Simplified Chinese and every other code English.
LocalizationLib::Language LanguageFromCode(std::string_view code);

} // namespace zb
