#pragma once
/// MessageModel: one inbox message. A battle report is rewritten once into the interface language.
#include <string>

#include "framework/reflection/Record.h"

namespace zb {

struct MessageModel {
    static constexpr const char* kTypeName = "MessageModel";

    std::string id;
    std::string to_id;
    std::string from_id;
    bool already_read = false;
    std::string from_name;
    std::string subject;
    std::string content;
    std::string action;
    std::string json;

    /// Rewrites an "Invasion Report" once: localised subject, and the win or loss text with the
    /// sender's name and the amount taken from the content.
    void HackReParseMessage();

    template <class V>
    static void Describe(V& v)
    {
        v("id", &MessageModel::id);
        v("to_id", &MessageModel::to_id);
        v("from_id", &MessageModel::from_id);
        v("already_read", &MessageModel::already_read);
        v("from_name", &MessageModel::from_name);
        v("subject", &MessageModel::subject);
        v("content", &MessageModel::content);
        v("action", &MessageModel::action);
        v("json", &MessageModel::json);
    }

private:
    bool reparsed = false; ///< not on the wire
};

} // namespace zb
