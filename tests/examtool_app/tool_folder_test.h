#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "record_builder.h"
#include "temp_folder.h"

namespace examview::testing {

// A test with a temporary folder of its own, where it writes the examinations it runs examtool on
// and finds what examtool writes.
class ToolFolderTest : public ::testing::Test {
  protected:
    QString path(const std::string& name) const {
        return QString::fromStdString(m_temp.path(name));
    }

    // Writes the examination `builder` makes as `name` in the folder; returns its path.
    QString write(const std::string& name, const RecordBuilder& builder) const {
        builder.writeTo(path(name).toStdString());
        return path(name);
    }

    TempFolder m_temp;
};

}  // namespace examview::testing
