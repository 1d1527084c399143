// libFuzzer target: the JSON record reader and the date-time parsers take any bytes without
// crashing, and a record that loads writes back to text that loads to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "platform/clock/DateTime.h"
#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"

namespace {

struct Record : eng::JsonRecord {
    std::string text;
    int whole = 0;
    float real = 0.f;
    bool flag = false;
    std::map<int, int> table;
    void Describe(eng::RecordFields& f) override {
        f.Field("text_SR", text);
        f.Field("whole_SR", whole);
        f.Field("real_SR", real);
        f.Field("flag_SR", flag);
        f.Field("table_SR", table);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (eng::Log::SetStderr(false), true);
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(data), size);

    (void)eng::DateTime::ParseEnUS(input);
    (void)eng::DateTime::ParseIso8601(input);

    Record r;
    std::string error;
    if (eng::Json::FromJson(input, r, error)) {
        std::string again = eng::Json::ToJson(r);
        Record copy;
        if (!eng::Json::FromJson(again, copy, error)) std::abort();
        if (copy.whole != r.whole || copy.flag != r.flag || copy.table != r.table || copy.real != r.real)
            std::abort();
    }
    return 0;
}
