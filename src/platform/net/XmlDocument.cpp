/*
 * Wraps pugixml so that callers can parse a text and walk its tree by paths. Both select() methods
 * hand their start node to follow(), and each XmlElement found shares ownership of the tree, so it
 * stays usable after its XmlDocument is gone.
 */
#include "platform/net/XmlDocument.h"

#include <pugixml.hpp>

namespace eng {

namespace {
// Goes down one level per path part, replacing the current nodes by their matching children: "A/B"
// gathers the A children of the start, then the B children of those. Empty parts are skipped, so
// "/A//B/" finds the same and "" yields the start node itself.
std::vector<pugi::xml_node> follow(pugi::xml_node from, const std::string& path) {
    std::vector<pugi::xml_node> at{from};
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string part =
            path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (part.empty()) continue;
        std::vector<pugi::xml_node> next;
        for (const pugi::xml_node& n : at)
            for (pugi::xml_node c = n.child(part.c_str()); c; c = c.next_sibling(part.c_str()))
                next.push_back(c);
        at = std::move(next);
    }
    return at;
}
}  // namespace

std::string XmlElement::name() const {
    return pugi::xml_node(node_).name();
}

std::string XmlElement::text() const {
    // child_value() gives the first text child only: for "a<b/>c" that is "a".
    return pugi::xml_node(node_).child_value();
}

std::string XmlElement::childText(const std::string& child) const {
    return pugi::xml_node(node_).child(child.c_str()).child_value();
}

std::vector<XmlElement> XmlElement::select(const std::string& path) const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    for (const pugi::xml_node& n : follow(pugi::xml_node(node_), path))
        out.push_back(XmlElement(doc_, n.internal_object()));
    return out;
}

XmlDocument XmlDocument::parse(const std::string& text) {
    XmlDocument d;
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result r =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!r) {
        // doc_ stays null on either error, which makes select() return nothing.
        d.error_ = std::string(r.description()) + " at byte " + std::to_string(r.offset);
        return d;
    }
    if (!doc->document_element()) {
        d.error_ = "no root element";
        return d;
    }
    d.doc_ = std::move(doc);
    return d;
}

std::vector<XmlElement> XmlDocument::select(const std::string& path) const {
    std::vector<XmlElement> out;
    if (!doc_) return out;
    for (const pugi::xml_node& n : follow(*doc_, path))
        out.push_back(XmlElement(doc_, n.internal_object()));
    return out;
}

}  // namespace eng
