#pragma once

// The PLU object that the PLU batches carry (40 keys) and the text of a
// batch, written straight from the records: a batch of thousands of PLUs
// must not cost a JSON document per batch. The text is byte for byte what
// QJsonDocument(array of pluJsonObject).toJson(Indented) gives.
#include <QByteArray>
#include <QJsonObject>

class TPLU;

QJsonObject pluJsonObject(const TPLU &plu);

// count >= 1 records from first: the indented JSON array of their objects
// (four spaces per level, keys ascending, a line feed at the end), UTF-8.
QByteArray pluBatchJson(const TPLU *first, int count);
