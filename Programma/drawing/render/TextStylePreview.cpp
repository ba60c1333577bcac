/*
 * Renders a sample of a text style by building a list with a single text element and drawing that
 * list into a new preview image.
 */
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/PreviewImage.h"
#include "drawing/styles/TextStyle.h"

#include <QImage>

QImage CTextStyle::DrawPreview(int cx, int cy, bool whiteBackground) const
{
    QImage image = NewPreviewImage(cx, cy, whiteBackground);
    // Sample letters, the second pair underlined, fitted to the picture.
    CTextDescriptor descriptor;
    // Pictures up to 70 pixels wide get one pair of letters, since fitting both pairs would make
    // them smaller.
    descriptor.text = cx <= 70 ? "Aa%%uBb" : "Aa%%uBbCc%%uDc";
    descriptor.insertion = {10.0, 10.0, 1};
    descriptor.height = 10.0;
    descriptor.alignment = 2;
    descriptor.style = this;
    CDDKCurves list;
    list.AddNew()->MakeText(descriptor);
    DrawListFitted(image, list);
    return image;
}
