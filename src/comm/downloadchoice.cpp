/*
 * Keeps the download switches and moves them to and from the configuration. Loading, saving,
 * copying and clearing all walk the indices 0 to Count - 1 through at(), and key() names the entry
 * for the same index. The key table and the member table must therefore stay in the same order.
 */
#include "comm/downloadchoice.h"

#include "app/baseconfig.h"

DownloadChoice downloadChoice;
DownloadChoice &g_DownloadChoice = downloadChoice;

namespace {

// Keys in member order; spellings are those stored in existing files.
const char *const kChoiceKeys[DownloadChoice::Count] = {
    "DownLoad Factory",
    "Download Plu",
    "Download Label-D0",
    "Download Label-D1",
    "Download Function Set",
    "Download Single Font",
    "Download Double Font",
    "Download User Weight unit",
    "DownLoad ChangeRate",
    "Download Input method",
    "DownLoad Store Name",
    "DownLoadSerialNumber",
    "DownLoadAILabelFiles",
};

} // namespace

DownloadChoice &DownloadChoice::operator=(const DownloadChoice &other)
{
    // Atomics cannot be copied as a whole, so each is loaded and stored separately. A copy taken
    // while another thread writes may mix old and new switches.
    if (&other != this) {
        for (int i = 0; i < Count; ++i)
            at(i).store(other.at(i).load());
    }
    return *this;
}

std::atomic<bool> &DownloadChoice::at(int index)
{
    // An index outside 0..12 yields factory, so a wrong index in a store changes that switch,
    // whereas key() answers it with a null string.
    std::atomic<bool> *members[Count] = {&factory, &plu, &labelD0, &labelD1, &funSet,
                                         &singleFont, &doubleFont, &userWeightUnit, &changeRate,
                                         &inputMethod, &storeName, &serialNumber, &aiLabelFiles};
    return *members[index < 0 || index >= Count ? 0 : index];
}

const std::atomic<bool> &DownloadChoice::at(int index) const
{
    return const_cast<DownloadChoice *>(this)->at(index);
}

QString DownloadChoice::key(int index)
{
    if (index < 0 || index >= Count)
        return QString();
    return QString::fromLatin1(kChoiceKeys[index]);
}

QString DownloadChoice::group()
{
    return QStringLiteral("ChoiceDownLoad");
}

void DownloadChoice::load(const BaseConfig &config, bool factoryDefault)
{
    for (int i = 0; i < Count; ++i) {
        bool def = false;
        // Comparing addresses instead of index numbers ties the defaults to the members, even if
        // the order changes.
        if (&at(i) == &plu)
            def = true;
        else if (&at(i) == &factory)
            def = factoryDefault;
        at(i).store(config.getBool(group(), key(i), def));
    }
}

void DownloadChoice::save(BaseConfig &config) const
{
    for (int i = 0; i < Count; ++i)
        config.setValue(group(), key(i), at(i).load());
    config.sync();
}

void DownloadChoice::clear()
{
    for (int i = 0; i < Count; ++i)
        at(i).store(false);
}
