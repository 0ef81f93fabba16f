#pragma once
/// The files of one store key K in the data folder: "Trovix_enc" + K + ".bin" (confirmed by a
/// load), "..._new.bin" (where a write ends), "..._temp.bin" (being written) and "..._backup.bin"
/// (read as a last resort, never written). Content: the UTF-8 JSON text XORed byte by byte with the
/// low bytes of the key's UTF-16 units, repeating; nothing else.
///
/// A write syncs the temp file, renames it over the new file and syncs the folder, so a stop at any
/// point leaves the last complete text readable. A load promotes a readable new file by a rename.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datastore/Storable.h"

namespace zb {

class StoreFiles {
public:
    static constexpr const char* GAME_NAME = "Trovix_enc";
    static constexpr int kTries = 101;
    static constexpr int kMaxReads = 1000;
    /// A file larger than this (far above any real object's) is set aside unread.
    static constexpr uint64_t kMaxFileBytes = 32 << 20;

    /// Called with each failed file operation of a write; the disk-full alert listens here.
    using FailureListener = std::function<void(const std::exception&)>;

    void SetFolder(std::string folder) { _folder = std::move(folder); }
    const std::string& Folder() const { return _folder; }
    /// The key in use and the built-in one tried when a file does not parse under it.
    void SetKeys(std::string key, std::string builtInKey);
    void SetFailureListener(FailureListener listener) { _onFailure = std::move(listener); }

    /// Scrambling and unscrambling are this one operation.
    static void XOR(std::vector<uint8_t>& bytes, const std::string& key);
    /// The UTF-8 bytes of a text, scrambled with the key in use; nullopt for an empty text.
    std::optional<std::vector<uint8_t>> EncryptString(const std::string& src) const;
    static std::string DecryptString(std::vector<uint8_t> bytes, const std::string& key);
    static bool BytesEqual(const std::optional<std::vector<uint8_t>>& a, const std::optional<std::vector<uint8_t>>& b);
    /// The data folder, "/", the file key, ".bin".
    std::string GetPath(const std::string& fileKey) const;

    /// Reads until two reads in a row agree (at most kMaxReads); nullopt for a missing file. A file
    /// above kMaxFileBytes, or a folder in its place, is moved to "<file>.damaged" unread (logged)
    /// and gives nullopt too.
    std::optional<std::vector<uint8_t>> ReadBytes(const std::string& fileKey);
    /// The object of one file, or null (logged) when it is missing, empty, not JSON or does not
    /// convert. `version` receives the text's version.
    Value LoadObject(const std::string& fileKey, const TypeInfo* type, std::optional<Version>& version);
    /// The load order: new (promoted on success), main, backup. Null when none gives an object.
    Value LoadKey(const std::string& storeKey, const TypeInfo* type, std::optional<Version>& version);
    /// Writes scrambled bytes of file key "Trovix_enc" + K so that they end in its new file; false,
    /// with `error`, when a step kept failing.
    bool WriteBytes(const std::string& fileKey, const std::vector<uint8_t>& data, std::string& error);
    /// Deletes the main, temp and new files of a key; the backup stays.
    void DeleteFiles(const std::string& storeKey);

private:
    std::string _folder = ".";
    std::string _key, _builtInKey;
    FailureListener _onFailure;
};

} // namespace zb
