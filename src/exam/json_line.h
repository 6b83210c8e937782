#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace examview {

// A JSON line written straight into its text, key by key, with no document tree: the outputs of
// examtool are read once, in order. Numbers go through numeric/ (appendJsonNumber for reals);
// texts are escaped as JSON needs (a quote, a backslash, the C0 controls), each byte of them
// that is not part of valid UTF-8 (of a file's name) as \xNN before, as in the CSV. Each value
// has a form with the key it stands under, for inside an object, and one without, for a list.
class JsonLine {
  public:
    JsonLine() { m_text.reserve(8192); }

    void open() { begin('{'); }
    void open(const char* name) {
        key(name);
        open();
    }
    void close() { end('}'); }
    void openList() { begin('['); }
    void openList(const char* name) {
        key(name);
        openList();
    }
    void closeList() { end(']'); }

    // The key of the value written next.
    void key(const char* name);
    // The same of a key that is outside text (a person's name), escaped as a text is.
    void textKey(std::string_view name);

    void null();
    void null(const char* name) {
        key(name);
        null();
    }
    void number(long long value);
    void number(const char* name, long long value) {
        key(name);
        number(value);
    }
    void number(const char* name, const std::optional<int>& value);
    void real(double value);
    void real(const char* name, double value) {
        key(name);
        real(value);
    }
    void real(const char* name, const std::optional<double>& value);
    void flag(bool value);
    void flag(const char* name, bool value) {
        key(name);
        flag(value);
    }
    void text(std::string_view value);
    void text(const char* name, std::string_view value) {
        key(name);
        text(value);
    }

    void texts(const std::vector<std::string>& values);
    void texts(const char* name, const std::vector<std::string>& values) {
        key(name);
        texts(values);
    }

    // The line, newline included: the last call.
    std::string finish();

  private:
    void separate();
    void appendText(std::string_view value);
    void begin(char bracket);
    void end(char bracket);

    std::string m_text;
    bool m_first = true;  // nothing yet in the open object or list, or a key waits for its value
};

}  // namespace examview
