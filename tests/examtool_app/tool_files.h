#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

namespace examview::testing {

// The text of a file examtool wrote; a file that cannot be read fails the test.
inline QString readText(const QString& file) {
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    return QString::fromUtf8(in.readAll());
}

// The lines of a file examtool wrote, without empty ones.
inline QStringList linesOf(const QString& file) {
    return readText(file).split('\n', Qt::SkipEmptyParts);
}

}  // namespace examview::testing
