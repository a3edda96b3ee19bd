// XML label files of the shapes that cost the most to parse, grown to the
// sizes that matter from a few bytes of input: entity declarations and
// references (inside and outside attribute values), attributes per element
// and document type subsets of any size. The input's first bytes give the
// shape and its counts, the rest is the text the shape repeats, so that a
// 16-byte input can stand for a file of megabytes.
//
// Invariants: a file with a document type or a reference other than the
// five predefined ones and character references is refused; so is one with
// an element of more attributes than the cap; an accepted label is no
// larger than the editor makes.
#include "fuzz_support.h"
#include "labeldoc/rmlfile.h"

namespace {

struct Recipe {
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    int byte() { return at < size ? data[at++] : 0; }
    int count(int most) { // 0..most, spread over two bytes: small counts as likely as large
        const int v = byte() << 8 | byte();
        return int((long long)v * most / 65535);
    }
    QByteArray rest() const {
        QByteArray r = at < size ? QByteArray(reinterpret_cast<const char *>(data + at), int(size - at)) : QByteArray();
        // Text of an attribute value or an entity: no quote, no markup.
        for (char &c : r)
            if (c == '"' || c == '<' || c == '&' || c == '\0')
                c = 'x';
        return r.isEmpty() ? QByteArray("x") : r;
    }
};

QByteArray label(int widthMm, int heightMm, const QByteArray &attributes, const QByteArray &content) {
    return "<Labels><Label LabelWidth=\"" + QByteArray::number(widthMm) + "\" LabelHeight=\"" +
           QByteArray::number(heightMm) + "\"" + attributes + ">" + content +
           "<Background/><Components/></Label></Labels>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Recipe r{data, size};
    const int shape = r.byte() % 4;
    const int widthMm = r.count(200);
    const int heightMm = r.count(200);
    QByteArray xml;
    bool foreign = false;
    bool tooManyAttributes = false;
    switch (shape) {
    case 0: { // entity declarations, then references to them
        const int declarations = 1 + r.count(100000);
        // The subset stays within some megabytes: the scan must stop at its start.
        const int length = qMin(r.count(4000), 8 * 1024 * 1024 / declarations);
        const int references = r.count(300000);
        const bool inAttribute = r.byte() & 1;
        const QByteArray text = r.rest().repeated(1 + length / qMax(1, r.rest().size())).left(qMax(1, length));
        QByteArray dtd = "<!DOCTYPE Labels [";
        for (int k = 0; k < declarations; ++k)
            dtd += "<!ENTITY e" + QByteArray::number(k) + " \"" + text + "\">";
        dtd += "]>";
        const QByteArray refs = QByteArray("&e0;").repeated(references);
        xml = dtd + (inAttribute ? label(widthMm, heightMm, " name=\"" + refs + "\"", QByteArray())
                                 : label(widthMm, heightMm, QByteArray(), refs));
        foreign = true;
        break;
    }
    case 1: { // attributes on one element
        const int attributes = r.count(1048574);
        QByteArray a;
        a.reserve(attributes * 12);
        for (int k = 0; k < attributes; ++k)
            a += " a" + QByteArray::number(k) + "=\"1\"";
        xml = label(widthMm, heightMm, a, QByteArray());
        tooManyAttributes = attributes + 2 > RmlMaxAttributesPerElement;
        break;
    }
    case 2: { // references to entities never declared, and the five
        const int references = r.count(100000);
        const bool known = r.byte() & 1;
        xml = label(widthMm, heightMm, QByteArray(),
                    QByteArray(known ? "&amp;&lt;&#65;" : "&x;").repeated(references));
        foreign = !known && references > 0;
        break;
    }
    default: { // the text of a document type subset, any length
        const int length = r.count(8 * 1024 * 1024);
        xml = "<!DOCTYPE Labels [<!-- " + r.rest().repeated(1 + length / r.rest().size()).left(length) + " -->]>" +
              label(widthMm, heightMm, QByteArray(), QByteArray());
        foreign = true;
        break;
    }
    }
    for (bool editorRules : {true, false}) {
        RmlReadOptions options;
        options.editorRules = editorRules;
        RmlLabelFile out;
        const RmlStatus status = readRmlLabelData(xml, options, out);
        if (foreign || tooManyAttributes)
            FUZZ_CHECK(status != RmlStatus::Ok);
        if (status == RmlStatus::Ok && out.hasLabel)
            FUZZ_CHECK(out.widthMm <= RmlMaxLabelWidthMm && out.heightMm <= RmlMaxLabelHeightMm);
    }
    if (foreign)
        FUZZ_CHECK(rmlScanMarkup(xml) == RmlMarkup::Foreign);
    return 0;
}
