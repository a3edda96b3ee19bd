#pragma once

#include <QString>

#include <atomic>

class BaseConfig;

// What the download-data job (job 23) sends: thirteen switches in the order
// in which the job performs its steps. Written by the selection dialog on the
// GUI thread and read by a running job member by member when each step comes,
// hence atomic: a dialog confirmed during a job changes whole switches only.
//
// A job takes its own copy when it is handed over (CommJobInput), so that a
// dialog confirmed while a batch runs changes no row of it.
struct DownloadChoice {
    DownloadChoice() = default;
    DownloadChoice(const DownloadChoice &other) { *this = other; }
    // Member by member, each switch whole.
    DownloadChoice &operator=(const DownloadChoice &other);

    std::atomic<bool> factory{false};
    std::atomic<bool> plu{false};
    std::atomic<bool> labelD0{false};
    std::atomic<bool> labelD1{false};
    std::atomic<bool> funSet{false};
    std::atomic<bool> singleFont{false};
    std::atomic<bool> doubleFont{false};
    std::atomic<bool> userWeightUnit{false};
    std::atomic<bool> changeRate{false};
    std::atomic<bool> inputMethod{false};
    std::atomic<bool> storeName{false};
    std::atomic<bool> serialNumber{false};
    std::atomic<bool> aiLabelFiles{false};

    static constexpr int Count = 13;
    // Member i in step order (0 factory .. 12 aiLabelFiles).
    std::atomic<bool> &at(int index);
    const std::atomic<bool> &at(int index) const;
    // Key of member i in group "ChoiceDownLoad" of SYSTEM.CFG.
    static QString key(int index);
    static QString group();

    // Reads every member from the group. A key that is absent gives false,
    // except "Download Plu" (true) and "DownLoad Factory" (factoryDefault).
    void load(const BaseConfig &config, bool factoryDefault = false);
    // Writes every member to the group and flushes the file.
    void save(BaseConfig &config) const;
    void clear();
};

// The program's one instance; every member false at start.
extern DownloadChoice downloadChoice;
// The same instance under the name the main window's code uses.
extern DownloadChoice &g_DownloadChoice;
