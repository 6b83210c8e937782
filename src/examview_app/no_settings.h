#pragma once

namespace examview {

// The program reads no settings and keeps none between runs. Qt's widgets keep some of their
// own through QSettings (the file dialog its visited folders, its view and its sidebar); this
// points every settings file at a place where none can be read or made, so that such state
// lives in memory for the run and nowhere else.
void keepNoSettings();

}  // namespace examview
