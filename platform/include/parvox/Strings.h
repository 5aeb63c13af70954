// TStrings and TStringList: ordered lists of texts.
#pragma once

#include <vector>

#include "parvox/Classes.h"

namespace parvox {

// The abstract list of texts. Descendants store the lines (a plain vector, or a widget).
class TStrings : public TPersistent {
    PARVOX_DECLARE_CLASS()

    virtual int Count() const = 0;
    // Strings(): the line at `index`; EListError outside 0..Count-1.
    String Strings(int index) const { return Get(index); }
    void SetStrings(int index, const String& text) { Put(index, text); }

    // Add(): appends a line; its index.
    int Add(const String& text);
    virtual void Insert(int index, const String& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // IndexOf(): the first line equal to `text` as CompareStrings says; -1 if none.
    virtual int IndexOf(const String& text) const;

    // Text(): every line followed by CR LF.
    String Text() const;
    // SetText(): replaces all lines by `text` split at CR LF, LF or CR; a final break adds
    // no empty line.
    virtual void SetText(const String& text);

    char16_t Delimiter() const { return delimiter_; }
    void SetDelimiter(char16_t c) { delimiter_ = c; }
    char16_t QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char16_t c) { quoteChar_ = c; }
    bool StrictDelimiter() const { return strictDelimiter_; }
    void SetStrictDelimiter(bool strict) { strictDelimiter_ = strict; }
    // DelimitedText(): the lines joined by Delimiter, quoted where they hold a blank, the
    // delimiter or the quote character.
    String DelimitedText() const;
    // SetDelimitedText(): replaces all lines by the parts of `text` (see Strings.cpp).
    void SetDelimitedText(const String& text);

    void Assign(const TPersistent& source) override;

    // Batch changes: descendants that mirror a widget refresh it once at the end.
    void BeginUpdate() {
        if (updateCount_++ == 0) SetUpdateState(true);
    }
    void EndUpdate();

protected:
    virtual String Get(int index) const = 0;
    virtual void Put(int index, const String& text);
    // CompareStrings(): true when the two texts count as equal; ASCII case ignored here.
    virtual bool CompareStrings(const String& a, const String& b) const;
    virtual void SetUpdateState(bool /*updating*/) {}
    bool Updating() const { return updateCount_ > 0; }

private:
    char16_t delimiter_ = u',';
    char16_t quoteChar_ = u'"';
    bool strictDelimiter_ = false;
    int updateCount_ = 0;
};

// A list of texts held in memory.
class TStringList : public TStrings {
    PARVOX_DECLARE_CLASS()

    TStringList() = default;

    int Count() const override { return static_cast<int>(lines_.size()); }
    void Insert(int index, const String& text) override;
    void Delete(int index) override;
    void Clear() override { lines_.clear(); }

    // CaseSensitive: whether IndexOf compares letter case; false by default.
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value) { caseSensitive_ = value; }

protected:
    String Get(int index) const override;
    void Put(int index, const String& text) override;
    bool CompareStrings(const String& a, const String& b) const override;

private:
    std::vector<String> lines_;
    bool caseSensitive_ = false;
};

}  // namespace parvox
