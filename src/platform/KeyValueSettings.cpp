/*
 * Keeps settings in memory as an ordered list and moves them to and from one JSON object on disk.
 * Load fills the list without marking it changed; Set, DeleteKey and DeleteAll raise _changed when
 * they alter something, and a successful write clears it. SaveIfChanged turns that flag into paced
 * writes, and Current gives callers the installed instance or a shared one without a path.
 */
#include "platform/KeyValueSettings.h"

#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Log.h"

namespace zb {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kMaxDepth = 4;                 ///< a settings file is one flat object
constexpr uintmax_t kMaxFileBytes = 4 << 20; ///< far above what the game's few dozen keys take

/// Nesting deeper than a flat file needs, counted outside strings (the parser recurses).
bool TooDeep(const std::string& text)
{
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside a string do not count, and an escaped quote does not end it: in "a\"["
        // the bracket is still text.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else
                inString = c != '"';
            continue;
        }
        inString = c == '"';
        depth += (c == '{' || c == '[') ? 1 : (c == '}' || c == ']') ? -1 : 0;
        if (depth > kMaxDepth)
            return true;
    }
    return false;
}

} // namespace

KeyValueSettings::KeyValueSettings(std::filesystem::path path) : _path(std::move(path))
{
    if (!_path.empty())
        Load();
}

void KeyValueSettings::Load()
{
    const auto text = Files::ReadKept(_path, kMaxFileBytes, "settings");
    if (!text)
        return;
    // Both refusals reach the branch below: text nested too deep becomes a null value, and a parse
    // error gives a discarded value instead of an exception; neither is an object.
    Json root = TooDeep(*text) ? Json() : Json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        Files::SetAside(_path, "settings", "is damaged");
        return;
    }
    // A value of another kind, or a whole number outside int, is dropped with a warning, so the
    // next Save writes the file without it.
    for (const auto& [key, value] : root.items()) {
        if (value.is_string())
            _values.emplace_back(key, value.get<std::string>());
        else if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                 value.get<int64_t>() <= std::numeric_limits<int>::max())
            _values.emplace_back(key, int(value.get<int64_t>()));
        else if (value.is_number_float())
            _values.emplace_back(key, float(value.get<double>()));
        else
            Log::Warn("settings", "ignoring the value of \"{}\" in {}", key, _path.string());
    }
}

bool KeyValueSettings::HasKey(std::string_view key) const
{
    return Find(key) != nullptr;
}

void KeyValueSettings::DeleteKey(std::string_view key)
{
    // The erase stands first: with _changed in front, || would skip it while an earlier change is
    // still unsaved.
    _changed = std::erase_if(_values, [key](const auto& entry) { return entry.first == key; }) > 0 || _changed;
}

void KeyValueSettings::DeleteAll()
{
    _changed = _changed || !_values.empty();
    _values.clear();
}

void KeyValueSettings::Set(std::string_view key, Value value)
{
    for (auto& entry : _values)
        if (entry.first == key) {
            // The comparison covers the type too: int 1 over float 1.0 is a change, while setting
            // an equal value again causes no write.
            if (entry.second == value)
                return;
            entry.second = std::move(value);
            _changed = true;
            return;
        }
    _values.emplace_back(std::string(key), std::move(value));
    _changed = true;
}

const KeyValueSettings::Value* KeyValueSettings::Find(std::string_view key) const
{
    for (const auto& entry : _values)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

void KeyValueSettings::SetString(std::string_view key, std::string value)
{
    Set(key, std::move(value));
}

void KeyValueSettings::SetInt(std::string_view key, int value)
{
    Set(key, value);
}

void KeyValueSettings::SetFloat(std::string_view key, float value)
{
    Set(key, value);
}

std::string KeyValueSettings::GetString(std::string_view key, std::string fallback) const
{
    return Get<std::string>(key, std::move(fallback));
}

int KeyValueSettings::GetInt(std::string_view key, int fallback) const
{
    return Get<int>(key, fallback);
}

float KeyValueSettings::GetFloat(std::string_view key, float fallback) const
{
    return Get<float>(key, fallback);
}

bool KeyValueSettings::Save() const
{
    if (_path.empty())
        return true;
    Json root = Json::object();
    for (const auto& [key, value] : _values)
        std::visit([&root, &key](const auto& v) { root[key] = v; }, value);
    // Invalid UTF-8 in a text is replaced in the output; the default handler would throw.
    if (const auto error = Files::WriteAtomically(_path, root.dump(1, '\t', false, Json::error_handler_t::replace))) {
        Log::Error("settings", "cannot save the settings: {}", *error);
        return false;
    }
    _changed = false;
    return true;
}

bool KeyValueSettings::SaveIfChanged(double now, double gap)
{
    // With a gap of 1.0 and a last write at 10.0, a call at 10.5 waits and one at 11.0 writes; a
    // time before 10.0 writes too, so a clock that starts over cannot block saving.
    if (!_changed || (_lastWrite && now - *_lastWrite < gap && now >= *_lastWrite))
        return false;
    _lastWrite = now; // a failed write waits out the gap too, rather than retrying every frame
    return Save();
}

namespace {
KeyValueSettings* g_installedSettings = nullptr;
} // namespace

KeyValueSettings& KeyValueSettings::Current()
{
    static KeyValueSettings inMemory;
    return g_installedSettings ? *g_installedSettings : inMemory;
}

void KeyValueSettings::Install(KeyValueSettings* settings)
{
    // Only the pointer is kept, so the object must outlive its use through Current; install null
    // before destroying it.
    g_installedSettings = settings;
}

} // namespace zb
