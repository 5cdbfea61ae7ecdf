// The optional request for the latest published version number. Off unless
// the window is given an address; an address must be HTTPS, the reply is
// read up to 4 KB within a time-out, and the number it gives is only kept.

#include "MorvelMainWindow.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace morvel3d {

namespace {

constexpr int versionTimeoutMs = 10000;

} // namespace

void MorvelMainWindow::requestLatestVersion() {
    if (versionAddress_.isEmpty()) return;
    const QUrl url = QUrl::fromUserInput(versionAddress_);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        qWarning("Version address refused: only https addresses are asked");
        return;
    }
    networkManager_ = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Morvel");
    request.setTransferTimeout(versionTimeoutMs);
    // no redirect may leave https
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    versionReply_ = networkManager_->get(request);
    versionReply_->setReadBufferSize(versionReplyLimit);
    connect(versionReply_, &QNetworkReply::finished, this, &MorvelMainWindow::checkModListVersion);
}

int MorvelMainWindow::readVersionNumber(const QString& reply, bool* found) {
    const QString key = QStringLiteral("latest_version_number=");
    const int at = reply.indexOf(key);
    *found = at >= 0;
    if (at < 0) return 0;
    QString value = reply.mid(at + key.size(), 20);
    for (int i = 0; i < 2; ++i) {
        const int point = value.indexOf(QLatin1Char('.'));
        if (point >= 0) value = value.mid(point + 1);
    }
    // strtol: leading blanks, a sign, digits up to the first other character
    const QByteArray digits = value.toLatin1();
    const long number = std::strtol(digits.constData(), nullptr, 10);
    // a number beyond int is held at its end
    return int(std::clamp<long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void MorvelMainWindow::checkModListVersion() {
    if (!networkManager_ || !versionReply_) return;
    const QByteArray bytes = versionReply_->read(versionReplyLimit);
    QTextStream text(bytes);
    text.setCodec("UTF-8");
    bool found = false;
    const int number = readVersionNumber(text.readAll(), &found);
    if (found && versionReply_->error() == QNetworkReply::NoError) {
        latestVersionNumber_ = number;
        latestVersionSet_ = true;
    }
    versionReply_->close();
}

void MorvelMainWindow::onCheckModTriggered() {
    const QString address = getModificationListUrl();
    if (!address.isEmpty()) QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

} // namespace morvel3d
