#pragma once
// The ports a feature's registration was handed, kept for the makers of its controllers: installed
// once (a second install is a program fault naming the feature), none again after each test case.
#include "common/helper_center/process_state.h"

#include <QString>
#include <utility>

template <typename Ports>
class FeaturePorts {
public:
    explicit FeaturePorts(const char *feature) : _feature(feature)
    {
        ProcessState::addReset(feature, [this] {
            _ports = Ports();
            _installed = false;
        });
    }

    // The one holder of a feature's ports, made at its first use; one per ports type, so no file
    // of its own keeps it.
    static FeaturePorts &of(const char *feature)
    {
        static FeaturePorts held(feature);
        return held;
    }

    void install(Ports ports)
    {
        if (_installed)
            ProcessState::fault(QString::fromLatin1(_feature) + QStringLiteral(": its ports are installed twice"));
        _ports = std::move(ports);
        _installed = true;
    }
    const Ports &ports() const { return _ports; }
    Ports &portsForTest() { return _ports; }

private:
    const char *_feature;
    Ports _ports{};
    bool _installed = false;
};
