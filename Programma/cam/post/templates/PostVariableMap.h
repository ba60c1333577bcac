#pragma once

#include "cam/post/templates/PostTemplateErrors.h"
#include "cam/post/templates/PostVariable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CPostProcessor;

// The output variables of a post-processor by name (exact case: X is one, x
// is not). Owns its records; each new record gets the map's post-processor
// as owner.
class CPostVariableMap
{
public:
    explicit CPostVariableMap(CPostProcessor* owner = nullptr);
    CPostVariableMap(const CPostVariableMap&) = delete;
    CPostVariableMap& operator=(const CPostVariableMap&) = delete;

    // The record, or null; with create, a new record when there is none.
    CPostVariable* Get(const std::string& name, bool create);
    // Stores a number (times the owner's unit factor when asked) and makes the variable a number.
    void SetNumber(const std::string& name, double value, bool applyUnitFactor);
    void SetText(const std::string& name, const std::string& text);
    // A target holding text takes the source's text, any other target its number.
    void CopyValue(const std::string& target, const std::string& source);
    // The FORMAT keyword: applies [NAME|flag|prefix|width|scale] to NAME,
    // made when absent; an empty name does nothing.
    void SetFormat(const std::string& formatText);

    // Replaces the brackets of a template from start on: [NAME] and
    // [NAME|flag|prefix|width|scale] by the variable, [n] by the character n
    // (1 to 255; 91 and 93 are left for the caller to turn into brackets
    // last). Inserted text is never expanded again. Unknown names and more
    // than 100 brackets are noted in Errors() and their brackets left as they are.
    void Expand(std::string& line, size_t start = 0, int depth = 0);

    // Every record and every noted fault.
    void RemoveAll();
    size_t GetCount() const { return m_map.size(); }

    CPostTemplateErrors& Errors() { return m_errors; }

private:
    // A template taken apart once: the text between its variables, the
    // variables with their inline formats, and the faults it holds.
    struct Template {
        struct Piece {
            std::string text; // written before the variable
            CPostVariable* variable;
            std::unique_ptr<SPostFormatFields> inlineFormat;
        };
        std::vector<Piece> pieces;
        std::string tail;
        std::vector<std::string> unknownNames;
        bool tooManyBrackets = false;
    };
    Template Compile(const std::string& line, size_t start, int depth);
    // Notes the template's faults and puts its output in line.
    void Fill(const Template& compiled, std::string& line);

    CPostProcessor* m_pOwner;
    std::unordered_map<std::string, std::unique_ptr<CPostVariable>> m_map;
    CPostTemplateErrors m_errors;
    // The writer expands the same few templates and sets the same few
    // names over and over: both are looked up here first. The templates
    // are dropped when a record is made, which may give an unknown name a
    // variable.
    std::unordered_map<std::string, Template> m_templates;
    CPostVariable* m_recent[64] = {};
    std::string m_expanded;
};
