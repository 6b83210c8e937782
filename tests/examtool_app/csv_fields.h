#pragma once

#include <QString>
#include <QStringList>

namespace examview::testing {

// A spreadsheet's reading of a CSV line: fields split at commas outside double quotes.
inline QStringList csvFields(const QString& line) {
    QStringList fields{""};
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        if (ch == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (ch == '"') {
            quoted = !quoted;
        } else if (ch == ',' && !quoted) {
            fields << "";
        } else {
            fields.back() += ch;
        }
    }
    return fields;
}

}  // namespace examview::testing
