// JSON text written as it goes, laid out with an indent of two.
#include "namespace_model/json_text.h"

namespace NCimreport {

// Each item of an object or array on a line of its own, indented two more than its container.
void TJsonText::BeforeItem() {
  if (afterKey) {
    afterKey = false;
    return;
  }
  if (open.empty()) return;
  text += open.back().items++ == 0 ? "\n" : ",\n";
  text.append(2 * open.size(), ' ');
}

void TJsonText::Open(char opener, char closer) {
  BeforeItem();
  text += opener;
  open.push_back({closer, 0});
}

void TJsonText::BeginObject() { Open('{', '}'); }

void TJsonText::BeginArray() { Open('[', ']'); }

void TJsonText::End() {
  const TOpen closing = open.back();
  open.pop_back();
  // An empty one closes on its own line: "{}", "[]".
  if (closing.items != 0) {
    text += '\n';
    text.append(2 * open.size(), ' ');
  }
  text += closing.closer;
}

void TJsonText::Key(const std::string& name) {
  BeforeItem();
  text += NNamespaceFile::TJson(name).dump();
  text += ": ";
  afterKey = true;
}

void TJsonText::Scalar(const NNamespaceFile::TJson& value) {
  BeforeItem();
  text += value.dump();
}

}  // namespace NCimreport
