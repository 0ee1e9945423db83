#pragma once
// A read-only XML document: parse a text, then select elements by slash-separated paths of
// element names ("MoreGames/Android/Game") from the document or from an element.
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace eng {

class XmlElement {
  public:
    // The element's name ("" for a missing one).
    std::string name() const;
    // The text content of the element (whitespace kept), "" when it has none.
    std::string text() const;
    // The text of the first child element of that name, "" when there is none.
    std::string childText(const std::string& child) const;
    // Elements reached by following `path` down from this one, in document order.
    std::vector<XmlElement> select(const std::string& path) const;

  private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node_struct* node)
        : doc_(std::move(doc)), node_(node) {}
    std::shared_ptr<const pugi::xml_document> doc_;  // keeps the nodes alive
    pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
  public:
    // Parses `text`; on a fault ok() is false and error() says what and where.
    static XmlDocument parse(const std::string& text);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Elements reached by `path` from the document root ("MoreGames/FeaturedGame_Android").
    std::vector<XmlElement> select(const std::string& path) const;

  private:
    std::shared_ptr<const pugi::xml_document> doc_;
    std::string error_;
};

}  // namespace eng
