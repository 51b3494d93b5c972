#pragma once

#include <QString>

// The product identifier the update check sends and looks for in the answer.
class ProductId
{
public:
    explicit ProductId(const QString& id = QString())
        : m_id(id)
    {
    }

    QString toString() const { return m_id; }
    bool operator==(const ProductId& other) const { return m_id == other.m_id; }

private:
    QString m_id;
};
