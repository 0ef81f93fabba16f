/*
 * Reads tab-separated tables of keys and translations and answers lookups in the current language.
 * LoadShipped joins the entries that Parse makes of each table, Find indexes them by key on first
 * use, and GetLocalizedText picks the column for _lang. A text or font without a match comes back
 * unchanged, so callers may pass strings that are not keys. The index stores positions in
 * _entries, so it must be rebuilt when the entries change.
 */
#include "ui_services/localization/LocalizationLib.h"

#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/Assets.h"
#include "platform/Log.h"

namespace zb {
namespace {

std::vector<std::string> SplitTabs(const std::string& line)
{
    // Starting with one cell makes five tabs give six cells, and empty cells count too, even at
    // the end of the line.
    std::vector<std::string> cells(1);
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t')
            cells.emplace_back();
        else if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n' && ++i)
            cells.back() += '\n';
        else
            cells.back() += line[i];
    }
    return cells;
}

} // namespace

LocalizationLib LocalizationLib::Parse(const std::string& text, const std::string& name)
{
    std::istringstream in(text);
    LocalizationLib lib;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline stops at the line feed, so a file with CRLF line ends would otherwise leave a
        // carriage return in the last cell.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1 || line.empty())
            continue; // the header names the columns
        std::vector<std::string> c = SplitTabs(line);
        if (c.size() != 6)
            throw std::runtime_error(name + ":" + std::to_string(number) + ": expected 6 columns, found " +
                                     std::to_string(c.size()));
        // The columns of the file are not in the order of the entry's members; copying them
        // straight through would put translations under the wrong language.
        lib._entries.push_back({c[0], c[1], c[4], c[5], c[3], c[2]});
    }
    return lib;
}

LocalizationLib LocalizationLib::LoadShipped()
{
    // Every table in the folder, in name order; a feature may ship its texts in a table of its own.
    LocalizationLib lib;
    for (const std::string& file : Assets::List("localization", ".tsv")) {
        LocalizationLib part = Parse(Assets::ReadText(file), file);
        lib._entries.insert(lib._entries.end(), std::make_move_iterator(part._entries.begin()),
                            std::make_move_iterator(part._entries.end()));
    }
    if (lib._entries.empty())
        throw AssetError("no localization table in " + (Assets::Root() / "localization").string());
    return lib;
}

void LocalizationLib::BuildCache()
{
    _cache.clear();
    for (size_t i = 0; i < _entries.size(); ++i) {
        const std::string& key = _entries[i]._key;
        if (key.empty())
            Log::Error("localization", "failed to add key {} : the key is empty", key);
        else if (!_cache.emplace(key, i).second)
            Log::Error("localization", "failed to add key {} : an item with the same key has already been added", key);
    }
    _cacheBuilt = true;
}

const LocalizationLib::LocalizedEntry* LocalizationLib::Find(const std::string& key)
{
    if (!_cacheBuilt)
        BuildCache();
    const auto found = _cache.find(key);
    return found == _cache.end() ? nullptr : &_entries[found->second];
}

std::string LocalizationLib::GetLocalizedText(const std::string& text)
{
    if (text.empty())
        return text;
    const LocalizedEntry* entry = Find(text);
    if (!entry)
        return text;
    switch (_lang) {
    case Language::SimplifiedChinese:
        return entry->_simplifiedChinese;
    case Language::TraditionalChinese:
        return entry->_traditionalChinese;
    case Language::Arabic:
        return entry->_arabic;
    case Language::Spanish:
        return entry->_spanish;
    default:
        return entry->_english;
    }
}

std::string LocalizationLib::GetLocalizedFont(const std::string& unlocalized) const
{
    for (const FontSubstitution& s : _fontSubstitutions) {
        if (s._original != unlocalized)
            continue;
        const std::string* font = nullptr;
        switch (_lang) {
        case Language::SimplifiedChinese:
            font = &s._simplifiedChinese;
            break;
        case Language::TraditionalChinese:
            font = &s._traditionalChinese;
            break;
        case Language::Arabic:
            font = &s._arabic;
            break;
        case Language::Spanish:
            font = &s._spanish;
            break;
        default:
            break;
        }
        // The first row for the font decides. An empty substitute, or a language without a case
        // above, keeps the original font.
        return font && !font->empty() ? *font : unlocalized;
    }
    return unlocalized;
}

LocalizationLib::Language LanguageFromCode(std::string_view code)
{
    if (code == "es")
        return LocalizationLib::Language::Spanish;
    if (code == "ar")
        return LocalizationLib::Language::Arabic;
    if (code == "zh-Hans" || code == "zh") // the undivided Chinese reads the simplified script
        return LocalizationLib::Language::SimplifiedChinese;
    if (code == "zh-Hant")
        return LocalizationLib::Language::TraditionalChinese;
    // Codes are compared whole, so one with a region such as es-MX also ends up here as English.
    return LocalizationLib::Language::English;
}

} // namespace zb
