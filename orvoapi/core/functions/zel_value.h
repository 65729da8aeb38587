// A dimension handed across the API: a plain number, or a parameter of the model read afresh each
// time. A parameter value holds its own copy of the parameter's key, made with zelCopyKey; the
// caller keeps its keys. Copies copy the content.
#pragma once

class ZelParamKey;

class ZelValue {
public:
    ZelValue(double value = 0.0);
    ZelValue(const ZelParamKey* param);
    ZelValue(const ZelValue& other);
    ~ZelValue();

    ZelValue& operator=(const ZelValue& other);
    ZelValue& operator=(double value);
    ZelValue& operator=(const ZelParamKey* param);
    operator double() const { return getValue(); }

    // Makes the value plain, releasing a held key.
    void setValue(double value);
    // The number, or the parameter's current value (0.0 when it cannot be read).
    double getValue() const;
    // Makes the value a parameter value holding a copy of param; the plain 0.0 when there is no
    // copy (a null param included).
    void setParam(const ZelParamKey* param);
    // A new copy of the held key, which the caller deletes, or null.
    ZelParamKey* getParam() const;

private:
    struct Record;
    void release();
    void takeFrom(const ZelValue& other);
    static ZelParamKey* copyOf(const ZelParamKey* param);

    Record* mpRecord = nullptr;
};
