#pragma once
// A program folder with diary data, a removable drive beside it, and the
// expected form of the composed messages.
#include <QDir>
#include <QFileInfo>
#include <initializer_list>

#include "app/MDIForm1.h"
#include "core/AppWindows.h"
#include "maintenance/Backup.h"
#include "maintenance/Form3.h"
#include "maintenance/Maintenance.h"
#include "platform/Cp932.h"
#include "tests/support/TestDoubles.h"

// A composed message: each line followed by CR, two spaces and CR.
inline QString Lines(std::initializer_list<QString> lines)
{
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r  \r");
    return text;
}

inline DriveSpace FreeGb(double gigabytes)
{
    return {500.0 * 1024 * 1024 * 1024, gigabytes * 1024 * 1024 * 1024, true};
}

class BackupTest : public DiaryTest {
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        drive = QFileInfo(QDir::cleanPath(programFolder())).absolutePath() + QStringLiteral("/usb");
        QDir().mkpath(drive);
        mdiForm1();
        ShowWindowMaximised(form3());
    }
    // The folder the picker hands back, and the path the flows see.
    QString chosen() const { return drive + QLatin1Char('/'); }
    QString destination() const { return chosen() + QStringLiteral("トワツヅリバックアップ/"); }
    QString copy(const QString& relative = {}) const { return destination() + QStringLiteral("トワツヅリ/") + relative; }
    QByteArray recordBytes(const QString& time) const
    {
        return Cp932Encode(QLatin1Char('"') + time + QStringLiteral("\",\"") + destination() + QStringLiteral("\"\r\n"));
    }
    const MessageBoxRequest& lastBox() const { return boxes->shown().back(); }
    QString drive;
};
