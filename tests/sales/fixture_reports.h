#pragma once

// Report tests: a fresh program directory with SYSTEM.CFG, the sales data
// base on the default connection filled by the real writers, the settings
// object, and a prompt that answers file dialogs from a queue and records
// message boxes.

#include "fixture_app.h"
#include "app/ui/prompt.h"
#include "sales/salesdatabase.h"
#include "sales/salesrecordwriter.h"
#include "sales/tsalerecord.h"
#include "app/yxconfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <memory>

class ReportPrompt : public Prompt {
public:
    ReportPrompt() { setPrompt(this); }
    ~ReportPrompt() override { setPrompt(nullptr); }

    QStringList messages;    // "<title>|<text>"
    QStringList fileDialogs; // "<caption>|<filter>"
    QStringList fileNames;   // answers of the save dialogs, in order
    QStringList fileDialogDirs; // the folder each save dialog starts in

    QMessageBox::StandardButton message(QWidget *, Kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override {
        messages << title + QLatin1Char('|') + text;
        return QMessageBox::Ok;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }
    QString saveFileName(QWidget *, const QString &caption, const QString &dir, const QString &filter) override {
        fileDialogs << caption + QLatin1Char('|') + filter;
        fileDialogDirs << dir;
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};

class ReportFixture {
public:
    // settings: "Group/Key" -> value, written to SYSTEM.CFG before the
    // settings object is made.
    explicit ReportFixture(const QVariantMap &settings = {}) {
        {
            QSettings ini(m_dir.file(QStringLiteral("SYSTEM.CFG")), QSettings::IniFormat);
            for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
                ini.setValue(it.key(), it.value());
        }
        m_config.reset(new YxConfig(m_dir.file(QStringLiteral("SYSTEM.CFG"))));
        g_Config = m_config.get();
        initSalesDatabase();
    }
    ~ReportFixture() {
        closeThreadSalesDatabase();
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
        g_Config = nullptr;
    }

    QString file(const QString &name) const { return m_dir.file(name); }
    YxConfig *config() const { return m_config.get(); }

    // One record through the writer of the edition, as an upload stores it.
    static bool store(const QJsonObject &json, const QString &scale, const QString &name,
                      const QString &companyId = QStringLiteral("KORVA"),
                      const QVector<SalesDepartment> &departments = {}) {
        return storeUploadedSales(
            saleRecordFromJson(QJsonDocument(json).toJson(QJsonDocument::Compact), scale, name), companyId,
            departments);
    }

    static int exec(const QString &sql) {
        QSqlQuery q(QSqlDatabase::database());
        return q.exec(sql) ? q.numRowsAffected() : -1;
    }

    ReportPrompt prompt;

private:
    ProgramDirFixture m_dir;
    std::unique_ptr<YxConfig> m_config;
};
