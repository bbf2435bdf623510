#pragma once

// Raises a flag for the lifetime of a scope and puts back what it held. Our code keeps its flags with this, not
// the framework's ScopedValueSetter of a bool: the ThreadSanitizer stage suppresses races whose innermost frame
// is that setter (the framework's own VST3 "in set state" flag), and a race on a flag of ours must be reported.
class RaisedFlag
{
public:
    explicit RaisedFlag (bool& f) : flag (f), before (f) { flag = true; }
    ~RaisedFlag() { flag = before; }

    RaisedFlag (const RaisedFlag&) = delete;
    RaisedFlag& operator= (const RaisedFlag&) = delete;

private:
    bool& flag;
    const bool before;
};
