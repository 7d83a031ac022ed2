-- The remote database of the day uploads: 15 tables named like the local ones. Load it once into an
-- empty database (mariadb DATABASE < remote-schema.sql). The upload's account needs SELECT, INSERT
-- and DELETE on the database, nothing more.
-- Every column takes whatever the local column can hold: texts are LONGTEXT, whole numbers BIGINT,
-- amounts DECIMAL(19,4). A database loaded from an older copy of this file (narrow VARCHAR and INT
-- columns, caixa without `vale`) is brought up to it by the first upload, which then needs ALTER on
-- the database once.
-- The day tables carry `dia`, the day (dd/mm/yyyy) of the file the row came from: an upload of a day
-- replaces that day's rows. The five master tables are replaced whole at every upload.

CREATE TABLE `caixa` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `passagem` DECIMAL(19,4), `consumo` DECIMAL(19,4), `taxaserv` DECIMAL(19,4), `courver` DECIMAL(19,4),
  `total` DECIMAL(19,4), `dinheiro` DECIMAL(19,4), `cartao` DECIMAL(19,4),
  `comanda` BIGINT, `data` DATETIME,
  `bak1` DECIMAL(19,4), `bak2` DECIMAL(19,4), `bak3` LONGTEXT,
  `cedito` DECIMAL(19,4), `pix` DECIMAL(19,4), `vale` DECIMAL(19,4),
  KEY `caixa_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `passagens` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `numerodoticket` BIGINT, `agente` LONGTEXT, `DataDoticket` LONGTEXT, `Preço` DECIMAL(19,4),
  `passageiros` BIGINT, `crianças` BIGINT, `nome` LONGTEXT, `pago` LONGTEXT, `meia` BIGINT,
  `data` DATETIME, `cortesia` BIGINT, `cartao` TINYINT(1), `comanda` BIGINT,
  `back1` DECIMAL(19,4), `back2` DECIMAL(19,4),
  KEY `passagens_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `consumo` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `ticketpas` BIGINT, `ticketconsumo` LONGTEXT, `produto` LONGTEXT, `quantidade` DECIMAL(19,4),
  `valor` DECIMAL(19,4), `data` DATETIME, `bac1` BIGINT, `bac2` LONGTEXT, `vendedor` LONGTEXT,
  `local` LONGTEXT, `bac3` LONGTEXT, `bac4` LONGTEXT, `pedido` BIGINT,
  KEY `consumo_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `cortesia` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `ticketpas` BIGINT, `ticketconsumo` LONGTEXT, `produto` LONGTEXT, `quantidade` DECIMAL(19,4),
  `valor` DECIMAL(19,4), `data` DATETIME, `bac1` BIGINT, `bac2` LONGTEXT, `vendedor` LONGTEXT,
  `local` LONGTEXT, `bac3` LONGTEXT, `bac4` LONGTEXT, `motivo` LONGTEXT,
  KEY `cortesia_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `retirado` LIKE `cortesia`;
CREATE TABLE `excluido` LIKE `cortesia`;

CREATE TABLE `credito` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `ticketpas` BIGINT, `ticketbar` BIGINT, `agente` LONGTEXT, `nome` LONGTEXT, `data` DATETIME,
  `valor` DECIMAL(19,4), `comissao` DECIMAL(19,4), `motivo` LONGTEXT, `comanda` BIGINT, `bac2` LONGTEXT,
  KEY `credito_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `debito` LIKE `credito`;

CREATE TABLE `entradas` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `dia` CHAR(10) NOT NULL,
  `codigo` BIGINT, `artigo` LONGTEXT, `quantidade` DECIMAL(19,4), `data` DATETIME,
  `valor` DECIMAL(19,4), `admin` LONGTEXT, `bak` LONGTEXT, `bak2` LONGTEXT,
  `bak3` LONGTEXT,
  KEY `entradas_dia` (`dia`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `saida` LIKE `entradas`;

CREATE TABLE `clientes` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `CódigoCliente` BIGINT, `Nome` LONGTEXT, `Endereço` LONGTEXT, `Cidade` LONGTEXT,
  `Estado` LONGTEXT, `CEP` LONGTEXT, `cnpj` LONGTEXT, `Telefone` LONGTEXT,
  `Ramal` LONGTEXT, `celular` LONGTEXT, `Email` LONGTEXT, `Observações` LONGTEXT,
  `bairro` LONGTEXT, `comissao` DECIMAL(19,4), `paga` TINYINT(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `estoque` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `codigodoproduto` BIGINT, `artigo` LONGTEXT, `quantidade` DECIMAL(19,4), `UINIDADE` LONGTEXT,
  `obs` LONGTEXT, `minimo` DECIMAL(19,4), `bac` LONGTEXT, `SETOR` LONGTEXT, `bac2` LONGTEXT,
  `bac3` LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `produtos` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `produto` LONGTEXT, `valor venda` DECIMAL(19,4), `grupo` LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `usuarios` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `nome_age` LONGTEXT, `niv_age` BIGINT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE `receita` (
  `id` BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  `codigodarecita` BIGINT, `produto` LONGTEXT, `artigo` LONGTEXT, `quantidade` LONGTEXT,
  `bac1` LONGTEXT, `bac2` LONGTEXT, `bac3` LONGTEXT
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
