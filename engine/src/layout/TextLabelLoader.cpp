/*
 * Builds text labels: font, box and alignment go to the label first, then the string, then the
 * general properties of NodeLoader. StrokeLabelLoader runs the same code after setting its stroke.
 * Values out of range are reported and leave the label as it was.
 */
#include "eng/layout/TextLabelLoader.h"

#include "eng/layout/LayoutProperties.h"
#include "eng/node/TextLabel.h"

namespace eng {

TextLabelLoader* TextLabelLoader::loader() {
    auto* loader = new TextLabelLoader();
    loader->autorelease();
    return loader;
}

Node* TextLabelLoader::createNode(Node* parent, LayoutReader* reader) {
    return TextLabel::create();
}

void TextLabelLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p, LayoutReader* reader) {
    std::string text, font, align;
    float fontSize = 0;
    Size dimensions;
    auto* label = dynamic_cast<TextLabel*>(node);
    // Read here but handed to the label only after the font, dimensions and alignment.
    bool hasText = p.getString("text", text);
    if (p.getString("font", font) && label)
        label->setFontName(font);
    if (p.getFloat("fontSize", fontSize)) {
        // Zero is refused as well as negative sizes.
        if (fontSize <= 0)
            p.report("\"fontSize\" must be above 0");
        else if (label)
            label->setFontSize(fontSize);
    }
    if (p.getSize("dimensions", dimensions) && label)
        label->setDimensions(dimensions);
    // The names are tested in turn, and the last branch stands for the one name left, "right" here
    // and "bottom" below.
    if (p.getEnum("hAlign", {"left", "center", "right"}, align) && label)
        label->setHorizontalAlignment(align == "left"     ? TextHAlignment::Left
                                      : align == "center" ? TextHAlignment::Center
                                                          : TextHAlignment::Right);
    if (p.getEnum("vAlign", {"top", "center", "bottom"}, align) && label)
        label->setVerticalAlignment(align == "top"      ? TextVAlignment::Top
                                    : align == "center" ? TextVAlignment::Center
                                                        : TextVAlignment::Bottom);
    // The text last, so that its size is measured with the final font settings.
    if (hasText && label)
        label->setString(text);
    // Runs after the string is set, so a "size" in the file is applied to the node later than the
    // text.
    NodeLoader::parseProperties(node, parent, p, reader);
}

} // namespace eng
