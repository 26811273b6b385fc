#pragma once
// The channel list: every channel in use on one line (number, name, receive and transmit
// frequency, tones, power, width, scan), on landscape US Letter pages, as many lines a page as
// fit (a full radio on two pages), under a header with the model, band, serial number and the
// date. Made from the configuration and the current language, like the report.

#include "ReportRenderer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace kx5n {

class LanguageCatalogue;

class TALL;

struct TChannelList {
    QString Title;               // the product and "Channel List"
    QList<QStringList> Identity; // caption and value: model, band, serial number
    QStringList Captions;        // the columns' captions, in ChannelListColumns order
    QList<QStringList> Lines;    // one per channel in use, in channel order
};

// The grid columns the list prints, in order.
QList<int> ChannelListColumns();

TChannelList ChannelListOf(TALL& all, const LanguageCatalogue& language);

// US Letter, landscape.
QPageLayout ChannelListPageLayout();
// How many channel lines a page holds.
int ChannelLinesPerPage();
// Pages the list takes; one for a list without lines.
int ChannelListPageCount(const TChannelList& list);

// As RenderReport, for the channel list.
int RenderChannelList(const TChannelList& list, QPagedPaintDevice& device, const QDateTime& printed,
                      const TPrintChoice& choice = {});
QByteArray ChannelListPdf(const TChannelList& list, const QDateTime& printed);

} // namespace kx5n
