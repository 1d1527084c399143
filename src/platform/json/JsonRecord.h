#pragma once
// The JSON record serialiser for plain records. A record lists its members through Describe;
// the serialiser writes one-line JSON objects and reads them back, reporting errors as text.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class RecordFields {
public:
    virtual ~RecordFields() = default;
    virtual void Field(const char* name, int& v) = 0;
    virtual void Field(const char* name, float& v) = 0;
    virtual void Field(const char* name, bool& v) = 0;
    virtual void Field(const char* name, std::string& v) = 0;
    virtual void Field(const char* name, std::map<int, int>& v) = 0;
};

class JsonRecord {
public:
    virtual ~JsonRecord() = default;
    // Visit the members in declaration order.
    virtual void Describe(RecordFields& fields) = 0;
};

namespace Json {
// One JSON object, no pretty-printing.
std::string ToJson(JsonRecord& record);
// Reads text into the record. On any error (malformed text, a member of the wrong kind) returns
// false with the message in `error` and leaves every member as it was. Members missing from the
// text keep their values.
bool FromJson(std::string_view text, JsonRecord& record, std::string& error);
// Reads member by member: each member of the right kind is assigned; one of the wrong kind or
// shape keeps its value and adds one line naming it to `problems`. Missing members keep their
// values. False (with `error`, nothing assigned) only when the text is not one JSON object.
bool FromJsonByMember(std::string_view text, JsonRecord& record, std::vector<std::string>& problems,
                      std::string& error);
// The JSON writer for key-value records and plain strings.
std::string MapToJson(const std::map<std::string, std::string>& map);
std::string StringToJson(std::string_view text);
}  // namespace Json

}  // namespace eng
