#pragma once
// The system's network state as QNetworkInformation's backend tells it: read once, when first
// asked, and then at each change the backend tells (each carries the new value), so that asking
// costs no call of the system. Without a backend it stays Unknown.
#include <QNetworkInformation>
#include <QObject>

class SystemNetworkState {
public:
    QNetworkInformation::Reachability reachability();
    QNetworkInformation::TransportMedium transportMedium();

    // How many times a state read the system's: once when it starts following it, and again at
    // each change the system tells, however many ask in between.
    static int reads();

private:
    void follow();

    bool _followed = false;
    QNetworkInformation::Reachability _reachability = QNetworkInformation::Reachability::Unknown;
    QNetworkInformation::TransportMedium _medium = QNetworkInformation::TransportMedium::Unknown;
    QObject _changes; // the receiver of the system's signals; they end with the state
};
