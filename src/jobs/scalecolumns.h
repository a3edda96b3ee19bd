#pragma once

// Columns of the table of scales, as the main window shows them, the jobs
// read them and the project file stores them (in fieldOrder()).
enum ScaleTableColumn : int {
    ColSelected = 0,
    ColScaleName = 1,
    ColKeptSelected = 2,
    ColKeptName = 3,
    ColRemarks = 4,
    ColAddress = 5,
    ColPluFile = 6,
    ColPluUpdateFile = 7,
    ColLabelD0 = 8,
    ColLabelD1 = 9,
    ColHotkeyFile = 10,
    ColSaveTime = 11,
    ColStoreName = 12,
    ColContact = 13,
    ColSerialNumber = 14,
    ColIsTran = 15,
    ScaleColumnCount = 16
};
constexpr int ScaleRowCount = 500;
