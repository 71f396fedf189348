// The fixture every test derives from. Each test gets its own temporary program, per-user, config, data
// and output folders and lock folder, a fixed "now" (2026-06-15 10:00:00), the computer name "TESTPC",
// and launchers that record instead of starting anything. All of it, and any locale facts a test sets,
// is put back after the test.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

class TolvaneTest : public ::testing::Test
{
public:
    static QDateTime fixedNow();
    static QString fixedComputerName() { return QStringLiteral("TESTPC"); }

protected:
    void SetUp() override;
    void TearDown() override;

    QString programFolder() const;
    QString userFolder() const;
    QString configFolder() const;
    QString dataFolder() const; // ends in "/"
    QString outputRoot() const;

    // URLs the desktop launchers were asked to open during this test, in order.
    const std::vector<QUrl> &openedUrls() const { return opened; }
    // What the next folder choosers return, in order; "" (cancel) once they run out.
    void answerFolderChooser(const QStringList &folders) { chooserAnswers = folders; }

private:
    QTemporaryDir root;
    std::vector<QUrl> opened;
    QStringList chooserAnswers;
};
