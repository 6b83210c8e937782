#include "exam/json_line.h"

#include "exam/shown_text.h"
#include "numeric/number_text.h"

namespace examview {

namespace {

// Whether `text` can stand between the quotes as it is: printable ASCII without a quote or a
// backslash, as the names and the reasons mostly are.
bool standsAsItIs(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            return false;
        }
    }
    return true;
}

// `text`, valid UTF-8, between quotes with JSON's escapes: the short ones where JSON has them,
// the other C0 controls as \u00xx; DEL and every other character as it is.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u";
                    out += integerText(static_cast<unsigned char>(c), 4, 16);
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

void JsonLine::key(const char* name) {
    separate();
    m_text += '"';
    m_text += name;
    m_text += "\":";
    m_first = true;
}

void JsonLine::textKey(std::string_view name) {
    separate();
    appendText(name);
    m_text += ':';
    m_first = true;
}

void JsonLine::null() {
    separate();
    m_text += "null";
}

void JsonLine::number(long long value) {
    separate();
    appendInteger(m_text, value);
}

void JsonLine::number(const char* name, const std::optional<int>& value) {
    if (value) {
        number(name, *value);
    } else {
        null(name);
    }
}

void JsonLine::real(double value) {
    separate();
    appendJsonNumber(m_text, value);
}

void JsonLine::real(const char* name, const std::optional<double>& value) {
    if (value) {
        real(name, *value);
    } else {
        null(name);
    }
}

void JsonLine::flag(bool value) {
    separate();
    m_text += value ? "true" : "false";
}

void JsonLine::text(std::string_view value) {
    separate();
    appendText(value);
}

void JsonLine::appendText(std::string_view value) {
    if (standsAsItIs(value)) {
        m_text += '"';
        m_text += value;
        m_text += '"';
    } else {
        appendQuoted(m_text, withInvalidUtf8Escaped(value));
    }
}

void JsonLine::texts(const std::vector<std::string>& values) {
    openList();
    for (const std::string& value : values) {
        text(value);
    }
    closeList();
}

std::string JsonLine::finish() {
    m_text += '\n';
    m_first = true;
    return std::move(m_text);
}

void JsonLine::separate() {
    if (!m_first) {
        m_text += ',';
    }
    m_first = false;
}

void JsonLine::begin(char bracket) {
    separate();
    m_text += bracket;
    m_first = true;
}

void JsonLine::end(char bracket) {
    m_text += bracket;
    m_first = false;
}

}  // namespace examview
